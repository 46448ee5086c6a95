#pragma once
// Text conventions shared by the checks: Unicode white space, UTF-16 lengths, lossy UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

namespace qv {

// Removes the characters with the Unicode White_Space property at both ends. Invalid UTF-8 at an
// end is not white space and stays.
std::string_view trim_white_space(std::string_view text);

// Length of the text in UTF-16 code units; each invalid UTF-8 sequence counts as one U+FFFD.
std::size_t utf16_length(std::string_view text);

// Decodes UTF-8, replacing each maximal invalid subsequence with U+FFFD.
std::string decode_utf8_lossy(std::string_view bytes);

bool is_valid_utf8(std::string_view bytes);

}  // namespace qv
