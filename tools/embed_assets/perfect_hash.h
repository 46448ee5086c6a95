#pragma once
// Builds the hash-and-displace index that the shell's asset lookup reads (asset_path_hash).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace qv::embed {

struct PerfectHash {
  std::vector<std::uint32_t> displacements;  // one per bucket
  std::vector<std::size_t> slot_of_key;      // slot of each key, in the keys' order
};

// Keys must be distinct. Nullopt when no displacement below the search limit places a bucket.
std::optional<PerfectHash> build_perfect_hash(const std::vector<std::string>& keys);

}  // namespace qv::embed
