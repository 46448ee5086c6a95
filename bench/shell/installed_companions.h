#pragma once
// The companions of a signed-out user who has installed them: the built-in manifest's entries,
// each with the digest of a file of the same size that starts with kSignedOutCompanion and is zero
// bytes after it. The shell benchmark writes such files into a private home, so that start-up
// proves files as large as the real ones, the page passes its importer gate, and every panel
// request is answered at once as a signed-out importer answers it.

#include <cstdint>

namespace qv::bench {

struct InstalledCompanion {
  const char* key;
  const char* label;
  const char* exe;
  const char* sha256;
  std::uint64_t bytes;
  const char* payload;
  const char* payload_sha256;
  std::uint64_t payload_bytes;
};

inline constexpr char kSignedOutCompanion[] =
    "#!/bin/sh\n"
    "echo '{\"type\":\"error\",\"message\":\"Sessão expirada. Entre novamente.\","
    "\"code\":\"session_expired\",\"status\":401}' >&2\n"
    "exit 1\n";

inline constexpr char kManifestBaseUrl[] = "https://cdn.quorvane.com.br/desktop/releases/5.10.1/";

inline constexpr InstalledCompanion kInstalledCompanions[] = {
    {"importer", "Componente de conexão", "Quorvane-Importador.exe",
     "6a4e1b108016fec9be72f5a6ffd6c77721a903419903a770152af3f8a1a65f5f", 90096640,
     "Quorvane-Importador.exe.br",
     "d52768bd58acf2b333f67fed667ed82567cf647b03b885469f688bb74d6826b0", 22992662},
    {"brain", "Brain local", "Quorvane-Brain.exe",
     "2b11c7a6429da5c97ec300853a89483c157575fb196ba27e09f6b9367e039a3b", 90082304,
     "Quorvane-Brain.exe.br", "27e4ac55867a9238746a269ce9363fbe290638a458a346b44a6b21c2c19a2d12",
     22988271},
};

}  // namespace qv::bench
