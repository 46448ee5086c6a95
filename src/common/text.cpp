/*
 * Walks UTF-8 with ICU's macros, which give a negative value for a malformed sequence and still
 * move on. Trimming and measuring read the caller's bytes in place, while lossy decoding builds a
 * new string.
 */
#include "common/text.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>

namespace qv {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

// Decodes the code point at i and advances i; a negative result marks an invalid sequence, after
// which i stands past its maximal subpart (ICU follows the same rule as the Encoding Standard).
UChar32 next_code_point(std::string_view text, int32_t& i) {
  UChar32 c;
  U8_NEXT(reinterpret_cast<const uint8_t*>(text.data()), i, static_cast<int32_t>(text.size()), c);
  return c;
}

}  // namespace

// The result points into the caller's bytes, so it must not outlive them.
std::string_view trim_white_space(std::string_view text) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
  int32_t begin = 0;
  const auto length = static_cast<int32_t>(text.size());
  while (begin < length) {
    int32_t next = begin;
    UChar32 c;
    U8_NEXT(bytes, next, length, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    begin = next;
  }
  // The backward scan stops at begin, so text made only of white space gives an empty view.
  int32_t end = length;
  while (end > begin) {
    int32_t previous = end;
    UChar32 c;
    U8_PREV(bytes, begin, previous, c);
    if (c < 0 || !u_isUWhiteSpace(c)) break;
    end = previous;
  }
  return text.substr(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin));
}

std::size_t utf16_length(std::string_view text) {
  std::size_t units = 0;
  int32_t i = 0;
  while (i < static_cast<int32_t>(text.size())) {
    UChar32 c = next_code_point(text, i);
    // A malformed sequence is negative and so adds 1; U+1F600 lies above U+FFFF and adds 2, for
    // its surrogate pair.
    units += (c > 0xFFFF) ? 2 : 1;
  }
  return units;
}

std::string decode_utf8_lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  int32_t i = 0;
  while (i < static_cast<int32_t>(bytes.size())) {
    const int32_t start = i;
    UChar32 c = next_code_point(bytes, i);
    if (c < 0) {
      out += kReplacement;
    } else {
      // Well-formed sequences are copied as they stand, so valid input comes back byte for byte.
      out.append(
          bytes.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(i - start)));
    }
  }
  return out;
}

bool is_valid_utf8(std::string_view bytes) {
  int32_t i = 0;
  while (i < static_cast<int32_t>(bytes.size())) {
    if (next_code_point(bytes, i) < 0) return false;
  }
  return true;
}

}  // namespace qv
