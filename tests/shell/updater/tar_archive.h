#pragma once
// ustar archives written by the test, including entries a release tool would never make (paths
// that climb out, links), to show the package reader's refusals.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace qv::testing {

struct TarEntry {
  TarEntry(std::string name, std::string content, char type = '0', unsigned mode = 0644,
           std::string link = {})
      : name(std::move(name)),
        content(std::move(content)),
        type(type),
        mode(mode),
        link(std::move(link)) {}

  std::string name;
  std::string content;
  char type = '0';  // '0' file, '5' folder, '2' symbolic link, '1' hard link
  unsigned mode = 0644;
  std::string link;  // for links
};

std::string tar_archive(const std::vector<TarEntry>& entries);

// Writes the checksum of the header at `offset` again, after a test changed the header.
void reseal_header(std::string& archive, std::size_t offset);

}  // namespace qv::testing
