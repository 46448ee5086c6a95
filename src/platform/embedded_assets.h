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

#include "tl/expected.hpp"

namespace qv {

struct AssetEntry {
  std::string_view path;                 // URL path, "/index.html"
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

// FNV-1a over the key's bytes, started from a seed-dependent basis, then mixed so that every bit
// of the result depends on every bit of the state: without the mix the low bits depend only on the
// seed's low bits, and a table whose size is a power of two gets a handful of distinct layouts
// whatever the seed. The asset tool that builds the index and the lookup use this one function.
constexpr std::uint32_t asset_path_hash(std::string_view key, std::uint32_t seed) {
  std::uint32_t hash = 2166136261u ^ (seed * 16777619u);
  for (char c : key) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 16777619u;
  }
  hash ^= hash >> 16;
  hash *= 0x85ebca6bu;
  hash ^= hash >> 13;
  hash *= 0xc2b2ae35u;
  hash ^= hash >> 16;
  return hash;
}

// The operations the application context keeps with its copy of the set.

// Nothing to prepare: every table is constant data of the program.
void setup_embedded_assets(const EmbeddedAssetSet& set);

// The entry stored under this URL path, through the perfect-hash index; null when none is.
const AssetEntry* find_asset_entry(const EmbeddedAssetSet& set, std::string_view path);

// The decompressed bytes of the file stored under this URL path.
std::optional<std::string> lookup_asset(const EmbeddedAssetSet& set, std::string_view path);

// Every entry, in index order.
std::span<const AssetEntry> asset_entries(const EmbeddedAssetSet& set);

// The policy sources that admit the scripts of a page: the global hashes, then the page's own.
std::vector<std::string_view> script_hashes_for_page(const EmbeddedAssetSet& set,
                                                     std::string_view page);

// Decodes one entry; the error describes a corrupt stream.
tl::expected<std::string, std::string> decompress_asset(const AssetEntry& entry);

}  // namespace qv
