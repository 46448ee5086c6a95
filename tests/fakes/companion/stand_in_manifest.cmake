# Writes a C++ source that embeds a companion manifest whose two executables are the stand-in,
# named by its real size and SHA-256. Run at build time: -DEXE=<stand-in> -DOUT=<source>.
file(SHA256 "${EXE}" digest)
file(SIZE "${EXE}" size)
set(zeros "0000000000000000000000000000000000000000000000000000000000000000")
set(manifest "{
  \"version\": \"5.10.1\",
  \"baseUrl\": \"https://127.0.0.1/desktop/releases/5.10.1/\",
  \"companions\": [
    {
      \"key\": \"importer\",
      \"label\": \"Componente de conexão\",
      \"exe\": \"Quorvane-Importador.exe\",
      \"sha256\": \"${digest}\",
      \"bytes\": ${size},
      \"payload\": \"Quorvane-Importador.exe.br\",
      \"payloadSha256\": \"${zeros}\",
      \"payloadBytes\": 22992662
    },
    {
      \"key\": \"brain\",
      \"label\": \"Brain local\",
      \"exe\": \"Quorvane-Brain.exe\",
      \"sha256\": \"${digest}\",
      \"bytes\": ${size},
      \"payload\": \"Quorvane-Brain.exe.br\",
      \"payloadSha256\": \"${zeros}\",
      \"payloadBytes\": 22988271
    }
  ]
}
")
file(WRITE "${OUT}.new" "// Generated at build time from the stand-in companion.
#include \"companions/builtin_manifest.h\"

namespace qv {

std::string_view builtin_companion_manifest_text() {
  return R\"qvmanifest(${manifest})qvmanifest\";
}

}  // namespace qv
")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
