#include "folder_context/utf16_budget.h"

namespace qv {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::uint64_t count_utf16_units(std::string_view text) {
  // Each character starts with one non-continuation byte; four-byte ones need a surrogate pair.
  // Written as a plain byte loop so the compiler can vectorise it.
  std::uint64_t units = 0;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    units += static_cast<std::uint64_t>(!is_continuation(byte)) +
             static_cast<std::uint64_t>(byte >= 0xF0);
  }
  return units;
}

Utf16Truncation truncate_utf16(std::string_view text, std::uint64_t budget) {
  const std::uint64_t total = count_utf16_units(text);
  if (total <= budget) return {text, false, total};
  std::uint64_t units = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (is_continuation(byte)) continue;
    const std::uint64_t width = byte >= 0xF0 ? 2 : 1;
    if (units + width > budget) return {text.substr(0, i), true, units};
    units += width;
  }
  return {text, false, units};  // not reached: total > budget means some character overflows
}

}  // namespace qv
