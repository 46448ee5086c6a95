// Two of the context builder's conversions that can fail: the version and the window-label
// patterns. (The development server's address is read by the shared URL parser.)

#include <gtest/gtest.h>

#include "config/glob_pattern.h"
#include "config/semantic_version.h"

namespace qv {
namespace {

// Each accepted input must yield the expected parts and come back unchanged from text(); each
// refused one must be quoted in its error.
TEST(SemanticVersion, ReadsStrictly) {
  struct Case {
    const char* input;
    bool ok;
    SemanticVersion expected;
  };
  // 18446744073709551615 is the largest 64-bit unsigned value, so the next number must be refused
  // and not wrap to 0. Leading zeros are refused in "05" and in the numeric pre-release "01", but
  // allowed in build metadata such as "007".
  const Case cases[] = {
      {"5.10.1", true, {5, 10, 1, "", ""}},
      {"0.0.0", true, {0, 0, 0, "", ""}},
      {"1.2.3-rc.1", true, {1, 2, 3, "rc.1", ""}},
      {"1.2.3-0.alpha-2+build.007", true, {1, 2, 3, "0.alpha-2", "build.007"}},
      {"1.2.3+sha.5114f85", true, {1, 2, 3, "", "sha.5114f85"}},
      {"18446744073709551615.0.0", true, {18446744073709551615ull, 0, 0, "", ""}},
      {"18446744073709551616.0.0", false, {}},
      {"5.10", false, {}},
      {"5.10.1.2", false, {}},
      {"05.10.1", false, {}},
      {"5.10.01", false, {}},
      {"v5.10.1", false, {}},
      {"5.10.1-", false, {}},
      {"5.10.1-rc..1", false, {}},
      {"5.10.1-01", false, {}},
      {"5.10.1+", false, {}},
      {"5.10.1-rc_1", false, {}},
      {" 5.10.1", false, {}},
      {"", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.input);
    auto version = parse_semantic_version(c.input);
    ASSERT_EQ(version.has_value(), c.ok);
    // A refused version holds no value to dereference, so the loop must move on before the
    // comparisons below.
    if (!c.ok) {
      EXPECT_NE(version.error().find(c.input), std::string::npos) << version.error();
      continue;
    }
    EXPECT_EQ(*version, c.expected);
    EXPECT_EQ(version->text(), c.input);
  }
}

TEST(GlobPattern, MatchesLabels) {
  struct Case {
    const char* pattern;
    const char* subject;
    bool matches;
  };
  // A pattern must cover the whole label, and case counts. For "a*b*c" on "axxbyyc" the stars take
  // "xx" and "yy". Inside brackets, a leading "]" and a trailing "-" stand for themselves; the C++
  // literal "w\\*" is the pattern w\*, whose star is literal.
  const Case cases[] = {
      {"main", "main", true},
      {"main", "main2", false},
      {"main", "Main", false},
      {"main", "", false},
      {"*", "", true},
      {"*", "anything", true},
      {"ma*", "main", true},
      {"*in", "main", true},
      {"m*n", "mn", true},
      {"m*n", "mainx", false},
      {"a*b*c", "axxbyyc", true},
      {"a*b*c", "axxbyy", false},
      {"m??n", "main", true},
      {"m??n", "man", false},
      {"?", "é", true},  // one character, two bytes
      {"[a-c]x", "bx", true},
      {"[a-c]x", "dx", false},
      {"[!a-c]x", "dx", true},
      {"[!a-c]x", "ax", false},
      {"[]]", "]", true},
      {"[a-]", "-", true},
      {"w\\*", "w*", true},
      {"w\\*", "wx", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.subject);
    auto pattern = GlobPattern::compile(c.pattern);
    ASSERT_TRUE(pattern.has_value()) << pattern.error();
    EXPECT_EQ(pattern->matches(c.subject), c.matches);
    EXPECT_EQ(pattern->text(), c.pattern);
  }
}

TEST(GlobPattern, RefusesMalformedPatterns) {
  // These cover classes left open, a range running backwards and a final backslash with nothing to
  // escape.
  for (const char* text : {"[abc", "main[", "[!", "[z-a]", "trailing\\"}) {
    SCOPED_TRACE(text);
    auto pattern = GlobPattern::compile(text);
    ASSERT_FALSE(pattern.has_value());
    EXPECT_NE(pattern.error().find(text), std::string::npos) << pattern.error();
  }
}

}  // namespace
}  // namespace qv
