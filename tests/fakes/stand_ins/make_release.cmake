# Lays out the stand-in release: the Brotli payloads of the stand-in companions, the manifest that
# names their real sizes and digests (as JSON and as the source the variant embeds), and an update
# feed offering 5.10.2 with a package signed by this build folder's key. Run at build time:
#   cmake -DCOMPANIONS=DIR -DOUT=DIR -DORIGIN=URL -DPLATFORM=KEY -DBROTLI=EXE -DMINISIGN=EXE -P ...
set(release ${OUT}/release/desktop/releases)
file(MAKE_DIRECTORY ${release}/5.10.1 ${release}/5.10.2)

function(describe script exe key label out)
  set(payload ${release}/5.10.1/${exe}.br)
  execute_process(COMMAND ${BROTLI} -f -q 11 -o ${payload} ${COMPANIONS}/${script}
                  COMMAND_ERROR_IS_FATAL ANY)
  file(SHA256 ${COMPANIONS}/${script} sha256)
  file(SIZE ${COMPANIONS}/${script} bytes)
  file(SHA256 ${payload} payload_sha256)
  file(SIZE ${payload} payload_bytes)
  set(${out} "    {
      \"key\": \"${key}\",
      \"label\": \"${label}\",
      \"exe\": \"${exe}\",
      \"sha256\": \"${sha256}\",
      \"bytes\": ${bytes},
      \"payload\": \"${exe}.br\",
      \"payloadSha256\": \"${payload_sha256}\",
      \"payloadBytes\": ${payload_bytes}
    }" PARENT_SCOPE)
endfunction()

describe(importer Quorvane-Importador.exe importer "Componente de conexão" importer_entry)
describe(brain Quorvane-Brain.exe brain "Brain local" brain_entry)
set(manifest "{
  \"version\": \"5.10.1\",
  \"baseUrl\": \"${ORIGIN}/desktop/releases/5.10.1/\",
  \"companions\": [
${importer_entry},
${brain_entry}
  ]
}
")
file(WRITE ${OUT}/companions.json.new "${manifest}")
file(COPY_FILE ${OUT}/companions.json.new ${OUT}/companions.json ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}/companions.json.new)
file(WRITE ${OUT}/builtin_manifest.cpp.new "// Generated at build time from the stand-in companions.
#include \"companions/builtin_manifest.h\"

namespace qv {

std::string_view builtin_companion_manifest_text() {
  return R\"qvmanifest(${manifest})qvmanifest\";
}

}  // namespace qv
")
file(COPY_FILE ${OUT}/builtin_manifest.cpp.new ${OUT}/builtin_manifest.cpp ONLY_IF_DIFFERENT)
file(REMOVE ${OUT}/builtin_manifest.cpp.new)

# The update: one small file, so installing it only adds that file to the program's folder.
set(package_name quorvane-desktop-5.10.2-${PLATFORM}.tar)
set(staging ${OUT}/update-staging)
file(REMOVE_RECURSE ${staging})
file(MAKE_DIRECTORY ${staging})
file(WRITE ${staging}/NOTAS-5.10.2.txt
     "Quorvane Desktop 5.10.2 (stand-in): pacote de atualização de demonstração.\n")
execute_process(
  COMMAND tar --format=ustar --mtime=@0 --owner=0 --group=0 --numeric-owner
          -cf ${release}/5.10.2/${package_name} NOTAS-5.10.2.txt
  WORKING_DIRECTORY ${staging} COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND ${MINISIGN} -S -s ${OUT}/updater.key -m ${release}/5.10.2/${package_name}
          -x ${release}/5.10.2/${package_name}.minisig -t "quorvane-desktop 5.10.2 stand-in"
  INPUT_FILE /dev/null OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
execute_process(
  COMMAND base64 -w0 ${release}/5.10.2/${package_name}.minisig
  OUTPUT_VARIABLE signature COMMAND_ERROR_IS_FATAL ANY)
file(WRITE ${release}/latest.json "{
  \"version\": \"5.10.2\",
  \"notes\": \"Versão de demonstração servida pelo servidor de releases stand-in.\",
  \"pub_date\": \"2026-12-16T00:00:00Z\",
  \"platforms\": {
    \"${PLATFORM}\": {
      \"url\": \"${ORIGIN}/desktop/releases/5.10.2/${package_name}\",
      \"signature\": \"${signature}\"
    }
  }
}
")
