#pragma once
// The update package: a tar archive (POSIX ustar) of the program's files, as paths relative to
// the program's folder. Only regular files and folders are taken; any other kind of entry, and
// any path that would leave the program's folder, refuses the whole package.

#include <cstdint>
#include <string>
#include <tl/expected.hpp>
#include <vector>

namespace qv {

struct PackageEntry {
  std::string path;  // relative, "/"-separated, without "." or ".." segments
  bool directory = false;
  std::uint32_t mode = 0;    // permission bits only
  std::uint64_t offset = 0;  // of the file's bytes in the archive
  std::uint64_t size = 0;
  bool operator==(const PackageEntry&) const = default;
};

// Reads the archive's table from an open file. Holds at least one file.
tl::expected<std::vector<PackageEntry>, std::string> read_update_package(int fd);

}  // namespace qv
