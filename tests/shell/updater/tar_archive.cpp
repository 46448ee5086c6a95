/*
 * Builds ustar archives in memory for the tests. Names, types and links are written without being
 * checked, so archives that a reader must refuse can be made as well. Each header is sealed with
 * its checksum once it is in the output, and the archive ends with two zero blocks.
 */
#include "shell/updater/tar_archive.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstring>

namespace qv::testing {

std::string tar_archive(const std::vector<TarEntry>& entries) {
  std::string out;
  for (const auto& entry : entries) {
    char header[512] = {};
    std::memcpy(header, entry.name.data(), std::min<std::size_t>(entry.name.size(), 100));
    std::snprintf(header + 100, 8, "%07o", entry.mode);
    std::snprintf(header + 108, 8, "%07o", 0);
    std::snprintf(header + 116, 8, "%07o", 0);
    // Only regular files carry content, so other types state a size of 0.
    std::snprintf(header + 124, 12, "%011zo", entry.type == '0' ? entry.content.size() : 0);
    std::snprintf(header + 136, 12, "%011o", 0);
    header[156] = entry.type;
    std::memcpy(header + 157, entry.link.data(), std::min<std::size_t>(entry.link.size(), 100));
    std::memcpy(header + 257, "ustar", 6);
    std::memcpy(header + 263, "00", 2);
    out.append(header, sizeof header);
    reseal_header(out, out.size() - 512);
    if (entry.type == '0') {
      out += entry.content;
      // Pads to a full block: 13 bytes get 499 zeros, and the outer remainder keeps 512 bytes from
      // getting another 512.
      out.append((512 - entry.content.size() % 512) % 512, '\0');
    }
  }
  out.append(1024, '\0');
  return out;
}

void reseal_header(std::string& archive, std::size_t offset) {
  char* header = archive.data() + offset;
  // The sum is defined with its own field read as eight spaces, so they go in first.
  std::memset(header + 148, ' ', 8);
  unsigned sum = 0;
  for (std::size_t i = 0; i < 512; ++i) sum += static_cast<unsigned char>(header[i]);
  char digits[8];
  std::snprintf(digits, sizeof digits, "%06o", sum);
  std::memcpy(header + 148, digits, 7);
}

}  // namespace qv::testing
