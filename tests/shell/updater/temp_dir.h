#pragma once
// The updater tests' view of a folder tree.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

#include "support/temp_files.h"

namespace qv::testing {

// Every entry below `root` by relative path: a file's content, or "<folder>".
inline std::map<std::string, std::string> tree(const std::filesystem::path& root) {
  std::map<std::string, std::string> out;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    const std::string relative = std::filesystem::relative(entry.path(), root).string();
    out[relative] = entry.is_directory() ? "<folder>" : read_file(entry.path());
  }
  return out;
}

}  // namespace qv::testing
