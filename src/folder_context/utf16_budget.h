#pragma once
// Budgets of the folder context are counted in UTF-16 code units, as the page measures text.

#include <cstdint>
#include <string_view>

namespace qv {

// Number of UTF-16 code units of valid UTF-8 text: 2 for a character outside the Basic
// Multilingual Plane, 1 for any other.
std::uint64_t count_utf16_units(std::string_view text);

struct Utf16Truncation {
  std::string_view kept;    // a prefix of the text, never ending inside a character
  bool truncated = false;   // something was dropped
  std::uint64_t units = 0;  // UTF-16 code units of kept
};

// Keeps the longest prefix of whole characters of valid UTF-8 text that fits the budget.
Utf16Truncation truncate_utf16(std::string_view text, std::uint64_t budget);

}  // namespace qv
