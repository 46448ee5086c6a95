/*
 * Converts between bytes and base64 text. Decoding is done by hand to refuse malformed input as a
 * whole, while encoding is left to GLib.
 */
#include "shell/base64.h"

#include <cstdint>

#include "common/glib_ptr.h"

namespace qv {

namespace {

int sextet(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

}  // namespace

std::optional<std::string> decode_base64(std::string_view text) {
  std::size_t end = text.size();
  // Padding is removed only from a text of full length: "QQ==" and "QQ" both decode to "A", but
  // "QQ=" keeps its sign and is refused below.
  if (end % 4 == 0 && end >= 4) {
    if (text[end - 1] == '=') --end;
    if (text[end - 1] == '=') --end;
  }
  const std::string_view digits = text.substr(0, end);
  // One leftover digit carries 6 bits, too few for a byte.
  if (digits.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(digits.size() / 4 * 3 + 2);
  std::uint32_t buffer = 0;
  int bits = 0;
  for (char c : digits) {
    const int value = sextet(c);
    if (value < 0) return std::nullopt;
    // Bytes already written shift out of the top harmlessly, since at most 12 low bits are still
    // needed.
    buffer = (buffer << 6) | static_cast<std::uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out += static_cast<char>((buffer >> bits) & 0xff);
    }
  }
  // The bits left over must be zero, or the text was not made from whole bytes.
  if (bits > 0 && (buffer & ((1u << bits) - 1)) != 0) return std::nullopt;
  return out;
}

std::string encode_base64(std::string_view bytes) {
  const GPtr<char> text(
      g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size()));
  return text.get();
}

}  // namespace qv
