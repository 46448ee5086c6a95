// The fixture page embedded by the real asset tool at build time, read back through the
// operations the application context uses.
#include "platform/embedded_assets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/embedded_front_end.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

const fs::path kFixture = fs::path(QV_SOURCE_DIR) / "tests/shell/fixture_page";

// Binary mode keeps the bytes unchanged for an exact comparison. A file that cannot be opened
// reads as an empty string.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(EmbeddedAssets, EveryFileOfTheFolderComesBackByItsPathWithItsExactBytes) {
  const EmbeddedAssetSet set = embedded_front_end();
  setup_embedded_assets(set);
  std::set<std::string> expected;
  for (const auto& item : fs::recursive_directory_iterator(kFixture)) {
    if (!item.is_regular_file()) continue;
    // Stored paths start with a slash and use forward slashes, relative to the fixture folder
    // rather than the source tree.
    const std::string path = "/" + fs::relative(item.path(), kFixture).generic_string();
    expected.insert(path);
    SCOPED_TRACE(path);
    auto bytes = lookup_asset(set, path);
    // Ends the test here on a missing asset, because the next line dereferences the result.
    ASSERT_TRUE(bytes.has_value());
    EXPECT_EQ(*bytes, read_file(item.path()));
  }
  std::set<std::string> iterated;
  // The loop above proves that nothing is missing; this direction proves that nothing extra was
  // embedded.
  for (const AssetEntry& entry : asset_entries(set)) iterated.emplace(entry.path);
  EXPECT_EQ(iterated, expected);
  // A path stored twice would collapse in the set, and only the size comparison would show it.
  EXPECT_EQ(asset_entries(set).size(), expected.size());
}

TEST(EmbeddedAssets, PathsThatAreNotStoredAreNotFound) {
  const EmbeddedAssetSet set = embedded_front_end();
  // Lookup is by exact path: the leading slash is required, case counts, a trailing slash is not
  // trimmed, and a folder is not an entry. Neither the empty path nor "/" falls back to the index
  // page.
  for (const char* path : {"", "/", "index.html", "/index.htm", "/INDEX.HTML", "/index.html/",
                           "/assets", "/assets/", "/nope.js", "/docs"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(find_asset_entry(set, path), nullptr);
    EXPECT_FALSE(lookup_asset(set, path).has_value());
  }
}

TEST(EmbeddedAssets, ADamagedEntryIsReportedNotReturned) {
  const std::uint8_t garbage[] = {0x1b, 0x03, 0x00, 0xff, 0xff, 0xff};
  // The entry is built by hand, so decompression is tested without a lookup.
  const AssetEntry entry{"/x.js", garbage};
  EXPECT_FALSE(decompress_asset(entry).has_value());
  // No stored bytes at all is also a failure, not a file of length zero.
  const AssetEntry empty{"/y.js", {}};
  EXPECT_FALSE(decompress_asset(empty).has_value());
}

TEST(EmbeddedAssets, AnEmptySetFindsNothing) {
  const EmbeddedAssetSet empty{};
  EXPECT_EQ(find_asset_entry(empty, "/index.html"), nullptr);
  EXPECT_TRUE(asset_entries(empty).empty());
  // A page that is not in the set gives an empty list of hashes, not an error.
  EXPECT_TRUE(script_hashes_for_page(empty, "/index.html").empty());
}

}  // namespace
}  // namespace qv
