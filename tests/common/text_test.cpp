#include "common/text.h"

#include <gtest/gtest.h>

#include <cerrno>

#include "common/os_error.h"

namespace qv {
namespace {

TEST(Text, TrimRemovesUnicodeWhiteSpaceOnly) {
  struct Case {
    const char* name;
    std::string input;
    std::string expected;
  };
  const Case cases[] = {
      {"ascii spaces and breaks", " \t\r\n abc \n", "abc"},
      {"no-break space and ideographic space", "\xC2\xA0x\xE3\x80\x80", "x"},
      {"line and paragraph separators", "\xE2\x80\xA8y\xE2\x80\xA9", "y"},
      {"next line U+0085", "\xC2\x85z", "z"},
      {"zero width space is not white space", "\xE2\x80\x8Bq", "\xE2\x80\x8Bq"},
      {"inner spaces stay", "  a b  ", "a b"},
      {"only white space", " \xC2\xA0 ", ""},
      {"invalid byte at the end stays", " a\xFF ", "a\xFF"},
      {"empty", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(trim_white_space(c.input), c.expected);
  }
}

TEST(Text, Utf16LengthAndLossyDecoding) {
  EXPECT_EQ(utf16_length("abc"), 3u);
  EXPECT_EQ(utf16_length("\xC3\xA9"), 1u);          // é
  EXPECT_EQ(utf16_length("\xF0\x9F\x98\x80"), 2u);  // one emoji, a surrogate pair
  EXPECT_EQ(utf16_length("a\xFF"), 2u);

  struct Case {
    const char* name;
    std::string input;
    std::string expected;
  };
  const Case cases[] = {
      {"valid text unchanged", "ação", "ação"},
      {"lone continuation byte", "a\x80z", "a\xEF\xBF\xBDz"},
      {"truncated sequence is one replacement", "\xE2\x82z", "\xEF\xBF\xBDz"},
      {"two bad bytes are two replacements", "\xFF\xFE", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"overlong encoding", "\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"surrogate code point", "\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(decode_utf8_lossy(c.input), c.expected);
    EXPECT_EQ(is_valid_utf8(c.input), c.input == c.expected);
  }
}

TEST(Text, OsErrorText) {
  EXPECT_EQ(os_error_text(ENOENT), "No such file or directory (os error 2)");
  EXPECT_EQ(os_error_text(ENOSPC), "No space left on device (os error 28)");
}

}  // namespace
}  // namespace qv
