#pragma once
// Label patterns of the capability: a star for any run of characters, a question mark for any one
// character, bracketed sets and ranges ("[a-z]", "[!0-9]"), a backslash outside brackets taking the
// next character literally. Characters are Unicode scalar values of the UTF-8 text.

#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

namespace qv {

class GlobPattern {
 public:
  // Fails on an unclosed bracket, a reversed range or a trailing backslash.
  static tl::expected<GlobPattern, std::string> compile(std::string_view text);

  bool matches(std::string_view subject) const;
  const std::string& text() const { return text_; }

  bool operator==(const GlobPattern& other) const { return text_ == other.text_; }

 private:
  struct Range {
    char32_t first;
    char32_t last;
  };
  struct Token {
    enum class Kind { Literal, AnyOne, AnyRun, Set } kind;
    char32_t literal = 0;
    bool negated = false;
    std::vector<Range> ranges;
    bool accepts(char32_t c) const;
  };

  GlobPattern() = default;
  std::string text_;
  std::vector<Token> tokens_;
};

}  // namespace qv
