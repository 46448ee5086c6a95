/*
 * Compiles a pattern once into a list of tokens and then matches subjects against that list.
 * Pattern and subject both pass through `scalars`, so a question mark takes one whole character,
 * not one byte. A match must cover the entire subject; a partial hit needs stars at the ends.
 */
#include "config/glob_pattern.h"

#include <fmt/format.h>

#include "common/text.h"

namespace qv {

namespace {

// Scalar values of the text; an invalid sequence becomes U+FFFD, as the lossy decoder does.
std::u32string scalars(std::string_view utf8) {
  const std::string text = decode_utf8_lossy(utf8);
  std::u32string out;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // Drops the length bits of the lead byte; each later byte adds six bits. For C3 A9, 3 shifted
    // by six is 192, plus 41 gives 233, which is U+00E9.
    char32_t value = length == 1   ? lead
                     : length == 2 ? lead & 0x1F
                     : length == 3 ? lead & 0x0F
                                   : lead & 0x07;
    for (int k = 1; k < length; ++k)
      value = (value << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    out.push_back(value);
    i += length;
  }
  return out;
}

}  // namespace

bool GlobPattern::Token::accepts(char32_t c) const {
  switch (kind) {
    case Kind::Literal:
      return c == literal;
    case Kind::AnyOne:
      return true;
    // `matches` handles stars before it calls this, so a star never arrives here from there.
    case Kind::AnyRun:
      return true;
    case Kind::Set: {
      bool inside = false;
      for (const auto& range : ranges) inside = inside || (range.first <= c && c <= range.last);
      // Negation flips the result: for `[!0-9]` and `a`, `inside` is false and `negated` true, so
      // it accepts.
      return inside != negated;
    }
  }
  return false;
}

tl::expected<GlobPattern, std::string> GlobPattern::compile(std::string_view text) {
  const std::u32string source = scalars(text);
  GlobPattern pattern;
  pattern.text_ = std::string(text);
  for (std::size_t i = 0; i < source.size(); ++i) {
    const char32_t c = source[i];
    Token token;
    if (c == U'*') {
      token.kind = Token::Kind::AnyRun;
      // Consecutive stars match what one star matches.
      if (!pattern.tokens_.empty() && pattern.tokens_.back().kind == Token::Kind::AnyRun) continue;
    } else if (c == U'?') {
      token.kind = Token::Kind::AnyOne;
    } else if (c == U'\\') {
      if (i + 1 == source.size()) {
        return tl::unexpected(fmt::format("pattern `{}` ends with a backslash", text));
      }
      token.kind = Token::Kind::Literal;
      // Steps over the escaped character, so the loop doesn't read it as an operator.
      token.literal = source[++i];
    } else if (c == U'[') {
      token.kind = Token::Kind::Set;
      std::size_t j = i + 1;
      if (j < source.size() && (source[j] == U'!' || source[j] == U'^')) {
        token.negated = true;
        ++j;
      }
      // A closing bracket first in the set is a member, not the end.
      bool first = true;
      while (j < source.size() && (source[j] != U']' || first)) {
        const char32_t low = source[j];
        char32_t high = low;
        // A hyphen just before the closing bracket is an ordinary member: `[a-]` holds `a` and
        // `-`.
        if (j + 2 < source.size() && source[j + 1] == U'-' && source[j + 2] != U']') {
          high = source[j + 2];
          j += 2;
        }
        if (high < low) {
          return tl::unexpected(fmt::format("pattern `{}` has a reversed range", text));
        }
        // A single character is stored as a range with equal ends.
        token.ranges.push_back({low, high});
        first = false;
        ++j;
      }
      if (j >= source.size()) {
        return tl::unexpected(fmt::format("pattern `{}` has an unclosed bracket", text));
      }
      // Leaves `i` on the closing bracket; the loop's own step passes it.
      i = j;
    } else {
      token.kind = Token::Kind::Literal;
      token.literal = c;
    }
    pattern.tokens_.push_back(std::move(token));
  }
  return pattern;
}

bool GlobPattern::matches(std::string_view subject_text) const {
  const std::u32string subject = scalars(subject_text);
  // Greedy match with one backtrack point: the most recent star.
  std::size_t p = 0, s = 0;
  std::size_t star = std::string::npos, star_subject = 0;
  while (s < subject.size()) {
    if (p < tokens_.size() && tokens_[p].kind == Token::Kind::AnyRun) {
      star = p++;
      star_subject = s;
    } else if (p < tokens_.size() && tokens_[p].accepts(subject[s])) {
      ++p;
      ++s;
    } else if (star != std::string::npos) {
      // Lets the star take one more character and retries. With `*ab` on `aab`, the first try
      // fails at index 1, and the retry from there matches.
      p = star + 1;
      s = ++star_subject;
    } else {
      return false;
    }
  }
  while (p < tokens_.size() && tokens_[p].kind == Token::Kind::AnyRun) ++p;
  // Leftover tokens mean the subject ended too early. An empty pattern matches only an empty
  // subject.
  return p == tokens_.size();
}

}  // namespace qv
