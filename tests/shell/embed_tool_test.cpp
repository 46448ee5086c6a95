// The asset tool's pure parts: the perfect-hash index and the inline-script finder.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "generate.h"
#include "inline_scripts.h"
#include "perfect_hash.h"
#include "platform/embedded_assets.h"

namespace qv::embed {
namespace {

// Builds the index the way the generated code lays it out and looks every key up through the
// shell's own lookup.
void expect_index_finds_exactly(const std::vector<std::string>& keys) {
  auto index = build_perfect_hash(keys);
  ASSERT_TRUE(index.has_value());
  std::vector<AssetEntry> entries(keys.size());
  std::vector<bool> used(keys.size(), false);
  for (std::size_t k = 0; k < keys.size(); ++k) {
    const std::size_t slot = index->slot_of_key[k];
    ASSERT_LT(slot, keys.size());
    ASSERT_FALSE(used[slot]) << "two keys share slot " << slot;
    used[slot] = true;
    entries[slot] = AssetEntry{keys[k], {}};
  }
  EmbeddedAssetSet set{AssetIndex{entries, index->displacements}, {}, {}};
  for (const auto& key : keys) {
    const AssetEntry* found = find_asset_entry(set, key);
    ASSERT_NE(found, nullptr) << key;
    EXPECT_EQ(found->path, key);
    EXPECT_EQ(find_asset_entry(set, key + "x"), nullptr);
  }
}

TEST(PerfectHash, PlacesEveryKeyInItsOwnSlot) {
  expect_index_finds_exactly({});
  expect_index_finds_exactly({"/index.html"});
  expect_index_finds_exactly({"/a", "/b"});
  // Power-of-two sizes once defeated a seed that only changed the hash's starting value.
  for (std::size_t n : {4u, 8u, 16u, 31u, 32u, 64u}) {
    std::vector<std::string> keys;
    for (std::size_t i = 0; i < n; ++i) keys.push_back(fmt::format("/assets/file-{}.js", i));
    SCOPED_TRACE(n);
    expect_index_finds_exactly(keys);
  }
  std::vector<std::string> many;
  for (int i = 0; i < 2000; ++i)
    many.push_back(fmt::format("/assets/chunk-{}-{:08x}.js", i, i * 2654435761u));
  expect_index_finds_exactly(many);
}

TEST(InlineScripts, FindsTheTextOfScriptsWithoutSource) {
  struct Case {
    const char* name;
    const char* html;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"plain", "<head><script>a()</script></head>", {"a()"}},
      {"kept exactly", "<script>\n  a();\n</script>", {"\n  a();\n"}},
      {"src skipped", "<script src=\"/x.js\"></script><script>b()</script>", {"b()"}},
      {"src unquoted and upper case", "<SCRIPT SRC=/x.js></SCRIPT><Script>c</sCrIpT>", {"c"}},
      {"module inline", "<script type=\"module\">import('/m.js')</script>", {"import('/m.js')"}},
      {"quoted > in attribute", "<script data-x=\"a>b\">d</script>", {"d"}},
      {"comment skipped", "<!-- <script>no</script> --><script>yes</script>", {"yes"}},
      {"not a script tag", "<scripts>x</scripts><noscript>y</noscript>", {}},
      {"tag inside script text", "<script>let s = '<b>';</script>", {"let s = '<b>';"}},
      {"empty", "<script></script>", {""}},
      {"unclosed", "<script>tail", {"tail"}},
      {"two", "<script>1</script><p></p><script>2</script>", {"1", "2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(inline_scripts(c.html), c.expected);
  }
}

TEST(InlineScripts, HashesAreTheStandardPolicySources) {
  // sha256 of the empty text and of "abc".
  EXPECT_EQ(csp_sha256_source(""), "'sha256-47DEQpj8HBSa+/TImW+5JCeuQeRkm5NMpJWZG3hSuFU='");
  EXPECT_EQ(csp_sha256_source("abc"), "'sha256-ungWv48Bz+pBQUDeXa4iI7ADYaOWF3qctBD/YfIAFa0='");
}

TEST(GeneratedSource, StringLiteralsEscapeWhatCppWouldReadDifferently) {
  EXPECT_EQ(cpp_string_literal("a\"b\\c?d"), "\"a\\042b\\134c\\077d\"");
  // A digit after an escape stays a digit: escapes are always three octal digits.
  EXPECT_EQ(cpp_string_literal(std::string("\x01"
                                           "1",
                                           2)),
            "\"\\0011\"");
  EXPECT_EQ(cpp_string_literal(std::string("\0", 1)), "\"\\000\"");
}

}  // namespace
}  // namespace qv::embed
