# The stand-in variant of the program (QV_STAND_INS): its companion manifest names the stand-in
# companions of this folder, its update feed and companion downloads come from the loopback
# release server, whose throw-away authority it trusts, and its update key is a pair made for
# this build folder. Included from the top level before the folders, so the generated manifest
# is a small library of this directory that the companions' library links.

find_program(QV_NODE node REQUIRED)
find_program(QV_MINISIGN minisign REQUIRED)
find_program(QV_BROTLI brotli REQUIRED)
set(QV_STAND_IN_RELEASE_PORT 47443 CACHE STRING
    "Loopback port of the stand-in release server; compiled into the variant's manifest and feed")

set(QV_STAND_INS_DIR ${CMAKE_BINARY_DIR}/stand-ins)
set(QV_STAND_IN_RELEASE_ORIGIN "https://127.0.0.1:${QV_STAND_IN_RELEASE_PORT}")
file(MAKE_DIRECTORY ${QV_STAND_INS_DIR})

# The update key pair: made once per build folder, never kept anywhere else. The program is
# built with its public half; the release step signs with the secret half.
if(NOT EXISTS ${QV_STAND_INS_DIR}/updater.key)
  execute_process(
    COMMAND ${QV_MINISIGN} -G -W -f -p updater.pub -s updater.key
    WORKING_DIRECTORY ${QV_STAND_INS_DIR} OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
endif()
execute_process(
  COMMAND base64 -w0 updater.pub
  WORKING_DIRECTORY ${QV_STAND_INS_DIR} OUTPUT_VARIABLE QV_UPDATER_PUBKEY COMMAND_ERROR_IS_FATAL ANY)

# The release server's certificate authority, likewise made once per build folder.
if(NOT EXISTS ${QV_STAND_INS_DIR}/tls/ca.pem)
  execute_process(
    COMMAND ${CMAKE_SOURCE_DIR}/tests/fakes/release_server/make-test-ca.sh ${QV_STAND_INS_DIR}/tls
    COMMAND_ERROR_IS_FATAL ANY)
endif()

# The release folder the server serves, and the manifest that describes its payloads: built from
# the stand-in companions whenever one of them changes.
set(stand_in_manifest_source ${QV_STAND_INS_DIR}/builtin_manifest.cpp)
add_custom_command(
  OUTPUT ${stand_in_manifest_source} ${QV_STAND_INS_DIR}/companions.json
         ${QV_STAND_INS_DIR}/release/desktop/releases/latest.json
  COMMAND ${CMAKE_COMMAND}
          -DCOMPANIONS=${CMAKE_CURRENT_LIST_DIR} -DOUT=${QV_STAND_INS_DIR}
          -DORIGIN=${QV_STAND_IN_RELEASE_ORIGIN} -DPLATFORM=linux-${CMAKE_SYSTEM_PROCESSOR}
          -DBROTLI=${QV_BROTLI} -DMINISIGN=${QV_MINISIGN}
          -P ${CMAKE_CURRENT_LIST_DIR}/make_release.cmake
  DEPENDS ${CMAKE_CURRENT_LIST_DIR}/importer ${CMAKE_CURRENT_LIST_DIR}/brain
          ${CMAKE_CURRENT_LIST_DIR}/make_release.cmake
  COMMENT "Releasing the stand-in companions and update to the loopback release folder")
add_library(qv_stand_in_manifest STATIC ${stand_in_manifest_source})
target_include_directories(qv_stand_in_manifest PRIVATE ${CMAKE_SOURCE_DIR}/src)

enable_testing()
add_subdirectory(${CMAKE_SOURCE_DIR}/tests/e2e/stand_ins ${CMAKE_BINARY_DIR}/tests/e2e/stand_ins)
