#pragma once
// The one shape every command fails with: a JSON object with at least a string "message".

#include <string>
#include <string_view>
#include <tl/expected.hpp>

#include "common/json.h"

namespace qv {

struct ErrorValue {
  Json value;  // always an object holding a string "message"

  std::string message() const { return value.at("message").get<std::string>(); }
  bool operator==(const ErrorValue&) const = default;
};

template <typename T>
using CommandResult = tl::expected<T, ErrorValue>;

ErrorValue error_message_value(std::string_view text);

// A command's failure whose message is the text, for an early return of any CommandResult.
inline tl::unexpected<ErrorValue> command_error(std::string_view text) {
  return tl::unexpected(error_message_value(text));
}

// The failure value of a companion run: the first standard-error line that is one JSON object
// with a string "message" (its "type" removed), else the whole trimmed text, else the default.
ErrorValue stderr_error_value(std::string_view stderr_bytes, std::string_view default_text);

}  // namespace qv
