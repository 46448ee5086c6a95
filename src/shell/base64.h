#pragma once
// Standard base64 (RFC 4648, "+/" alphabet), as the page sends file bytes.

#include <optional>
#include <string>
#include <string_view>

namespace qv {

// Padding may be left out; nullopt for any other character or a malformed end.
std::optional<std::string> decode_base64(std::string_view text);

// With padding.
std::string encode_base64(std::string_view bytes);

}  // namespace qv
