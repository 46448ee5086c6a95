#include "common/json.h"

#include <gtest/gtest.h>

#include <string_view>

namespace qv {
namespace {

using namespace std::string_view_literals;

TEST(Json, ReadsExactlyOneValue) {
  struct Case {
    const char* name;
    std::string_view input;
    const char* expected;  // nullptr: not one JSON value
  };
  const Case cases[] = {
      {"object with spaces around", "  {\"b\":1,\"a\":2}\n", "{\"a\":2,\"b\":1}"},
      {"nested keys sorted by bytes", "{\"b\":{\"z\":1,\"Z\":2},\"a\":[]}",
       "{\"a\":[],\"b\":{\"Z\":2,\"z\":1}}"},
      {"bare string", "\"x\"", "\"x\""},
      {"largest unsigned stays exact", "18446744073709551615", "18446744073709551615"},
      {"smallest signed stays exact", "-9223372036854775808", "-9223372036854775808"},
      {"beyond 64 bits becomes a double", "18446744073709551616", "1.8446744073709552e+19"},
      {"double in shortest form", "0.1", "0.1"},
      {"two values", "{} {}", nullptr},
      {"trailing text", "1 x", nullptr},
      {"empty", "", nullptr},
      {"only white space", " \n", nullptr},
      {"invalid UTF-8 inside a string", "\"a\xFF\"", nullptr},
      // The reader alone would stop at the NUL and take the text for its first value.
      {"NUL and junk after the value", "{}\0junk"sv, nullptr},
      {"NUL right after the value", "[1]\0"sv, nullptr},
      {"raw NUL inside a string", "\"a\0b\""sv, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto value = parse_single_json(c.input);
    if (c.expected == nullptr) {
      EXPECT_FALSE(value.has_value());
    } else {
      ASSERT_TRUE(value.has_value());
      EXPECT_EQ(write_json(*value), c.expected);
    }
  }
}

TEST(Json, DuplicateKeysRejectedOnlyWhenAsked) {
  const char* text = "{\"a\":1,\"b\":{\"a\":1,\"a\":2}}";
  EXPECT_TRUE(parse_single_json(text).has_value());
  EXPECT_FALSE(parse_single_json_rejecting_duplicates(text).has_value());
  // The same key in sibling objects is not a repeat.
  EXPECT_TRUE(parse_single_json_rejecting_duplicates("[{\"a\":1},{\"a\":2}]").has_value());
  EXPECT_TRUE(parse_single_json_rejecting_duplicates("{\"a\":{\"a\":{\"a\":1}}}").has_value());
  EXPECT_FALSE(
      parse_single_json_rejecting_duplicates("{\"a\":1}\0{\"a\":1,\"a\":2}"sv).has_value());
}

// Containers `depth` deep, alternating arrays and objects, around `inner`.
std::string nested(std::size_t depth, const std::string& inner = "1") {
  std::string open;
  std::string close;
  for (std::size_t i = 0; i < depth; ++i) {
    open += i % 2 == 0 ? "[" : "{\"k\":";
    close.insert(0, i % 2 == 0 ? "]" : "}");
  }
  return open + inner + close;
}

TEST(Json, TextsNestedBeyondTheLimitAreUnreadableAndReadingThemIsSafe) {
  EXPECT_TRUE(parse_single_json(nested(kJsonNestingLimit)).has_value());
  EXPECT_TRUE(parse_single_json_rejecting_duplicates(nested(kJsonNestingLimit)).has_value());
  EXPECT_FALSE(parse_single_json(nested(kJsonNestingLimit + 1)).has_value());
  EXPECT_FALSE(parse_single_json_rejecting_duplicates(nested(kJsonNestingLimit + 1)).has_value());
  // Deep enough to exhaust the stack of a recursive reader or copy.
  EXPECT_FALSE(parse_single_json(nested(50'000)).has_value());
  EXPECT_FALSE(parse_single_json(std::string(200'000, '[')).has_value());

  struct Case {
    const char* name;
    std::string text;
    bool within;
  };
  const Case cases[] = {
      {"brackets inside a string do not count", "[\"" + std::string(300, '[') + "\"]", true},
      {"an escaped quote does not end the string", "[\"\\\"" + std::string(300, '{') + "\"]", true},
      {"an escaped backslash does", "[\"\\\\\"," + std::string(300, '[') + "]", false},
      {"siblings do not add up", "[" + nested(200) + "," + nested(200) + "]", true},
      {"closing more than was opened is no depth", "]]]]" + nested(10), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(json_nesting_within(c.text), c.within);
  }
}

}  // namespace
}  // namespace qv
