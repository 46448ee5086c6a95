/*
 * Builds the failure objects that commands answer with, either from plain text or from a child
 * process's error output. Structured output wins over plain text, and both ways end in an object
 * with a string "message".
 */
#include "dispatch/error_value.h"

#include "common/text.h"

namespace qv {

ErrorValue error_message_value(std::string_view text) {
  return ErrorValue{Json::object({{"message", std::string(text)}})};
}

ErrorValue stderr_error_value(std::string_view stderr_bytes, std::string_view default_text) {
  const std::string text = decode_utf8_lossy(stderr_bytes);
  std::string_view rest = text;
  while (!rest.empty()) {
    const auto lf = rest.find('\n');
    std::string_view line = rest.substr(0, lf);
    // A last line without LF empties the rest, which ends the loop.
    rest = (lf == std::string_view::npos) ? std::string_view{} : rest.substr(lf + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

    auto value = parse_single_json(trim_white_space(line));
    if (!value || !value->is_object()) continue;
    auto message = value->find("message");
    if (message == value->end() || !message->is_string()) continue;
    // Other keys survive: {"type":"x","message":"no","code":2} becomes {"message":"no","code":2}.
    value->erase("type");
    return ErrorValue{std::move(*value)};
  }
  const std::string_view trimmed = trim_white_space(text);
  return error_message_value(trimmed.empty() ? default_text : trimmed);
}

}  // namespace qv
