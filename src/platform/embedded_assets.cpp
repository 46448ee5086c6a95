/*
 * Finds an embedded file by hashing its URL path to a single candidate slot, then decodes its
 * Brotli stream into a new string on each lookup. lookup_asset chains the two steps and gives the
 * same empty result for an unknown path and a failed decode; decompress_asset called directly
 * keeps the error text. The script hashes are handed out as views into the set's tables.
 */
#include "platform/embedded_assets.h"

#include <brotli/decode.h>

#include <memory>

namespace qv {

void setup_embedded_assets(const EmbeddedAssetSet&) {}

const AssetEntry* find_asset_entry(const EmbeddedAssetSet& set, std::string_view path) {
  const auto& index = set.assets;
  // An empty table would make one of the remainders below divide by zero.
  if (index.entries.empty() || index.displacements.empty()) return nullptr;
  // With 4 displacements, a first hash of 10 picks bucket 2, and displacements[2] seeds the second
  // hash that picks the slot.
  const std::uint32_t bucket = asset_path_hash(path, 0) % index.displacements.size();
  const std::uint32_t slot =
      asset_path_hash(path, index.displacements[bucket]) % index.entries.size();
  const AssetEntry& entry = index.entries[slot];
  // Paths that were never stored hash to some slot too, so only this comparison tells a hit from a
  // miss.
  return entry.path == path ? &entry : nullptr;
}

tl::expected<std::string, std::string> decompress_asset(const AssetEntry& entry) {
  std::unique_ptr<BrotliDecoderState, decltype(&BrotliDecoderDestroyInstance)> decoder(
      BrotliDecoderCreateInstance(nullptr, nullptr, nullptr), &BrotliDecoderDestroyInstance);
  if (!decoder) return tl::unexpected(std::string("out of memory"));
  std::string out;
  std::size_t available_in = entry.brotli.size();
  const std::uint8_t* next_in = entry.brotli.data();
  std::uint8_t buffer[64 * 1024];
  for (;;) {
    // The output window starts afresh each round, while available_in and next_in keep the
    // decoder's position in the input.
    std::size_t available_out = sizeof buffer;
    std::uint8_t* next_out = buffer;
    const BrotliDecoderResult result = BrotliDecoderDecompressStream(
        decoder.get(), &available_in, &next_in, &available_out, &next_out, nullptr);
    // Done before the result is examined, because the last round can deliver bytes too.
    out.append(reinterpret_cast<const char*>(buffer), sizeof buffer - available_out);
    if (result == BROTLI_DECODER_RESULT_SUCCESS) {
      if (available_in != 0)
        return tl::unexpected(std::string("bytes after the end of the stream"));
      return out;
    }
    // The whole input was offered at once, so a request for more means it ends early. The one
    // result not tested here, a full output buffer, goes round again.
    if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT)
      return tl::unexpected(std::string("the stream is truncated"));
    if (result == BROTLI_DECODER_RESULT_ERROR)
      return tl::unexpected(
          std::string(BrotliDecoderErrorString(BrotliDecoderGetErrorCode(decoder.get()))));
  }
}

std::optional<std::string> lookup_asset(const EmbeddedAssetSet& set, std::string_view path) {
  const AssetEntry* entry = find_asset_entry(set, path);
  if (entry == nullptr) return std::nullopt;
  auto bytes = decompress_asset(*entry);
  if (!bytes) return std::nullopt;
  return std::move(*bytes);
}

std::span<const AssetEntry> asset_entries(const EmbeddedAssetSet& set) {
  return set.assets.entries;
}

std::vector<std::string_view> script_hashes_for_page(const EmbeddedAssetSet& set,
                                                     std::string_view page) {
  std::vector<std::string_view> hashes(set.global_script_hashes.begin(),
                                       set.global_script_hashes.end());
  for (const auto& entry : set.page_script_hashes)
    if (entry.page == page) hashes.insert(hashes.end(), entry.hashes.begin(), entry.hashes.end());
  return hashes;
}

}  // namespace qv
