#pragma once
// Real folders for companion tests: a temporary tree with the program's folder and the local data
// folder, stand-in companion files, and a manifest written for them.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "common/json.h"
#include "companions/companion_manager.h"
#include "companions/sha256_file.h"
#include "dispatch/app.h"
#include "support/temp_files.h"

namespace qv::testing {

namespace fs = std::filesystem;

// Bytes that differ for every seed and are not all alike.
inline std::string companion_bytes(std::size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  unsigned state = seed * 2654435761u + 1;
  for (auto& b : bytes) {
    state = state * 1103515245u + 12345u;
    b = static_cast<char>(state >> 24);
  }
  return bytes;
}

inline std::string sha256_of(const std::string& bytes) {
  Sha256 hash;
  hash.update(bytes.data(), bytes.size());
  return hash.hex_digest();
}

// Two stand-in companions, "importer" and "brain", each with its own contents.
struct StandInCompanions {
  std::string importer = companion_bytes(200 * 1024 + 3, 1);
  std::string brain = companion_bytes(64 * 1024, 2);

  nlohmann::ordered_json manifest() const {
    auto entry = [](const char* key, const char* label, const char* exe, const std::string& bytes) {
      return nlohmann::ordered_json{{"key", key},
                                    {"label", label},
                                    {"exe", exe},
                                    {"sha256", sha256_of(bytes)},
                                    {"bytes", bytes.size()},
                                    {"payload", std::string(exe) + ".br"},
                                    {"payloadSha256", std::string(64, 'a')},
                                    {"payloadBytes", 2621440}};
    };
    return nlohmann::ordered_json{
        {"version", "5.10.1"},
        {"baseUrl", "https://release.test/desktop/releases/5.10.1/"},
        {"companions",
         {entry("importer", "Componente de conexão", "Quorvane-Importador.exe", importer),
          entry("brain", "Brain local", "Quorvane-Brain.exe", brain)}}};
  }
};

inline constexpr char kIdentifier[] = "br.com.quorvane.desktop";

// The program's folder and the local data folder inside one temporary tree, and an App that uses
// them with a manager of its own.
struct CompanionFolders {
  explicit CompanionFolders(std::string manifest_text)
      : manager(std::make_unique<CompanionManager>(std::move(manifest_text))) {
    app.paths.executable_dir = program_dir();
    app.paths.local_data_dir = root.path() / "dados";
    app.identifier = kIdentifier;
    app.companions = manager.get();
  }
  fs::path program_dir() const { return root.path() / "programa"; }
  fs::path companions_dir() const { return root.path() / "dados" / kIdentifier / "componentes"; }

  TempDir root;
  std::unique_ptr<CompanionManager> manager;
  App app;
};

}  // namespace qv::testing
