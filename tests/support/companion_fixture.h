#pragma once
// Stand-in companions laid out for a test: copies of the stand-in executable under the
// companions' names, beside a program folder or in the companions folder, with the manifest text
// that names them by their real size and SHA-256.

#include <openssl/evp.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "common/json.h"
#include "dispatch/app.h"
#include "support/stand_in.h"
#include "support/temp_files.h"

namespace qv::testing {

namespace fs = std::filesystem;

inline std::string sha256_hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr);
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    hex.push_back(digits[digest[i] >> 4]);
    hex.push_back(digits[digest[i] & 15]);
  }
  return hex;
}

struct StandInEntry {
  std::string key;
  std::string label;
  std::string exe;
  std::uint64_t payload_bytes;
};

inline const std::vector<StandInEntry>& stand_in_entries() {
  static const std::vector<StandInEntry> entries = {
      {"importer", "Componente de conexão", "Quorvane-Importador.exe", 22992662},
      {"brain", "Brain local", "Quorvane-Brain.exe", 22988271},
  };
  return entries;
}

// A manifest in the built-in form whose executables are the stand-in, by its real size and digest.
inline std::string stand_in_manifest_text() {
  const std::string bytes = read_file(stand_in_executable());
  const std::string digest = sha256_hex(bytes);
  Json companions = Json::array();
  for (const auto& entry : stand_in_entries()) {
    nlohmann::ordered_json record;
    record["key"] = entry.key;
    record["label"] = entry.label;
    record["exe"] = entry.exe;
    record["sha256"] = digest;
    record["bytes"] = bytes.size();
    record["payload"] = entry.exe + ".br";
    record["payloadSha256"] = std::string(64, '0');
    record["payloadBytes"] = entry.payload_bytes;
    companions.push_back(Json::parse(record.dump()));
  }
  nlohmann::ordered_json manifest;
  manifest["version"] = "5.10.1";
  manifest["baseUrl"] = "https://127.0.0.1/desktop/releases/5.10.1/";
  manifest["companions"] = companions;
  return manifest.dump(2);
}

inline constexpr char kIdentifier[] = "br.com.quorvane.desktop.teste";
inline constexpr char kHelperName[] = "Quorvane-Credencial.exe";

// A program folder holding the credential helper, an empty data folder, and the stand-ins that a
// test installs into either.
class CompanionFixture {
 public:
  CompanionFixture() {
    fs::create_directories(program_dir());
    fs::create_directories(data_dir());
    write_file(helper_path(), "#!/bin/sh\nexit 3\n");
  }

  fs::path program_dir() const { return root_.path() / "programa"; }
  fs::path data_dir() const { return root_.path() / "dados"; }
  fs::path companions_dir() const { return data_dir() / kIdentifier / "componentes"; }
  fs::path helper_path() const { return program_dir() / kHelperName; }
  const fs::path& root() const { return root_.path(); }

  AppPaths paths() const {
    AppPaths paths;
    paths.executable_dir = program_dir();
    paths.local_data_dir = data_dir();
    return paths;
  }

  // The stand-in as the verified companion beside the program.
  StandIn install(std::string_view key) const { return StandIn(program_dir() / exe_name(key)); }
  StandIn install_in_companions_dir(std::string_view key) const {
    return StandIn(companions_dir() / exe_name(key));
  }

  static std::string exe_name(std::string_view key) {
    for (const auto& entry : stand_in_entries())
      if (entry.key == key) return entry.exe;
    throw std::invalid_argument("unknown companion key");
  }

 private:
  TempDir root_;
};

}  // namespace qv::testing
