#pragma once
// ustar archives written by the test, including entries a release tool would never make (paths
// that climb out, links), to show the package reader's refusals.

#include <string>
#include <vector>

namespace qv::testing {

struct TarEntry {
  std::string name;
  std::string content;
  char type = '0';  // '0' file, '5' folder, '2' symbolic link, '1' hard link
  unsigned mode = 0644;
  std::string link;  // for links
};

std::string tar_archive(const std::vector<TarEntry>& entries);

}  // namespace qv::testing
