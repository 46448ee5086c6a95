#pragma once
// The front end's files as the build embeds them: Brotli-compressed bytes keyed by URL path in a
// perfect-hash index, plus the content-security-policy hashes of the scripts the shell injects and
// of each page's inline script. Every table refers to constant data of the program: the value owns
// nothing and is cheap to copy.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct AssetEntry {
  std::string_view path;                  // URL path, "/index.html"
  std::span<const std::uint8_t> brotli;  // the file, compressed
};

// Hash and displace: a key's bucket is asset_path_hash(key, 0) % displacements.size(); its slot is
// asset_path_hash(key, displacements[bucket]) % entries.size().
struct AssetIndex {
  std::span<const AssetEntry> entries;
  std::span<const std::uint32_t> displacements;
};

struct PageScriptHashes {
  std::string_view page;                     // URL path of the page, "/index.html"
  std::span<const std::string_view> hashes;  // "'sha256-…'" sources of its inline scripts
};

struct EmbeddedAssetSet {
  AssetIndex assets;
  std::span<const std::string_view> global_script_hashes;  // the shell's injected scripts
  std::span<const PageScriptHashes> page_script_hashes;
};

// FNV-1a over the key's bytes, started from a seed-dependent basis. The asset tool that builds the
// index and the lookup use this one function.
constexpr std::uint32_t asset_path_hash(std::string_view key, std::uint32_t seed) {
  std::uint32_t hash = 2166136261u ^ (seed * 16777619u);
  for (char c : key) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  return hash;
}

}  // namespace qv
