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
#include "support/temp_files.h"

namespace qv::testing {

namespace fs = std::filesystem;

inline fs::path stand_in_executable() { return fs::path(QV_BIN_DIR) / "stand-in-companion"; }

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

// One copy of the stand-in: where it lies, the script it plays and the records of its runs.
class StandIn {
 public:
  explicit StandIn(fs::path exe) : exe_(std::move(exe)) {
    fs::create_directories(exe_.parent_path());
    fs::copy_file(stand_in_executable(), exe_, fs::copy_options::overwrite_existing);
  }
  const fs::path& path() const { return exe_; }

  void script(const Json& script) const {
    write_file(exe_.string() + ".script.json", script.dump());
  }

  // Records in the order the runs wrote them.
  std::vector<Json> runs() const {
    std::vector<std::pair<fs::file_time_type, fs::path>> files;
    const fs::path folder = exe_.string() + ".runs";
    std::error_code missing;
    for (const auto& entry : fs::directory_iterator(folder, missing))
      if (entry.path().extension() == ".json")
        files.emplace_back(entry.last_write_time(), entry.path());
    std::sort(files.begin(), files.end());
    std::vector<Json> records;
    for (const auto& [time, file] : files) records.push_back(Json::parse(read_file(file)));
    return records;
  }

  void clear_runs() const {
    std::error_code missing;
    fs::remove_all(exe_.string() + ".runs", missing);
  }

  // The record of the one run there must have been; null when there were none or several.
  Json only_run() const {
    auto records = runs();
    return records.size() == 1 ? records.front() : Json();
  }

 private:
  fs::path exe_;
};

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
