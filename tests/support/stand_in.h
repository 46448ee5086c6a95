#pragma once
// A copy of the stand-in companion executable under a name of the test's: the script it plays and
// the records of its runs.

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "common/json.h"
#include "support/temp_files.h"

namespace qv::testing {

namespace fs = std::filesystem;

inline fs::path stand_in_executable() { return fs::path(QV_BIN_DIR) / "stand-in-companion"; }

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

}  // namespace qv::testing
