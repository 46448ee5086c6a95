#include "shell/bridge_protocol.h"

#include <fmt/format.h>

#include <limits>

namespace qv {

namespace {

std::optional<std::uint64_t> exact_unsigned(const Json& value) {
  if (value.is_number_unsigned()) return value.get<std::uint64_t>();
  if (value.is_number_integer() && value.get<std::int64_t>() >= 0)
    return static_cast<std::uint64_t>(value.get<std::int64_t>());
  if (value.is_number_float()) {
    // The page's numbers are doubles; integral ones count.
    const double number = value.get<double>();
    if (number >= 0 && number <= 9007199254740991.0 &&
        number == static_cast<double>(static_cast<std::uint64_t>(number)))
      return static_cast<std::uint64_t>(number);
  }
  return std::nullopt;
}

std::optional<unsigned> hex_unit(std::string_view text, std::size_t at) {
  if (at + 4 > text.size()) return std::nullopt;
  unsigned unit = 0;
  for (std::size_t i = at; i < at + 4; ++i) {
    const char c = text[i];
    unit <<= 4;
    if (c >= '0' && c <= '9')
      unit |= static_cast<unsigned>(c - '0');
    else if (c >= 'a' && c <= 'f')
      unit |= static_cast<unsigned>(c - 'a' + 10);
    else if (c >= 'A' && c <= 'F')
      unit |= static_cast<unsigned>(c - 'A' + 10);
    else
      return std::nullopt;
  }
  return unit;
}

bool is_high_surrogate(unsigned unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool is_low_surrogate(unsigned unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The page's JSON.stringify writes a lone surrogate (half of a cut emoji) as its escape, which the
// JSON reader refuses, and a call it cannot read is never answered. Each one reads as U+FFFD, as
// the page itself shows such a text. Outside strings a backslash is no JSON anyway, so every
// backslash here starts an escape.
std::string replace_lone_surrogates(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    if (text[at] != '\\' || at + 1 >= text.size()) {
      out += text[at++];
      continue;
    }
    const auto unit = text[at + 1] == 'u' ? hex_unit(text, at + 2) : std::nullopt;
    if (!unit) {
      out.append(text.substr(at, 2));  // another escape, kept whole: "\\u" is no \u escape
      at += 2;
      continue;
    }
    if (is_high_surrogate(*unit) && text.substr(at + 6, 2) == "\\u") {
      if (auto next = hex_unit(text, at + 8); next && is_low_surrogate(*next)) {
        out.append(text.substr(at, 12));  // a whole pair
        at += 12;
        continue;
      }
    }
    if (is_high_surrogate(*unit) || is_low_surrogate(*unit))
      out += "\\uFFFD";
    else
      out.append(text.substr(at, 6));
    at += 6;
  }
  return out;
}

}  // namespace

std::optional<BridgeCall> parse_bridge_call(std::string_view text) {
  auto parsed = parse_single_json(replace_lone_surrogates(text));
  if (!parsed || !parsed->is_object()) return std::nullopt;
  const Json& message = *parsed;
  auto id = message.find("id");
  auto cmd = message.find("cmd");
  if (id == message.end() || cmd == message.end() || !cmd->is_string()) return std::nullopt;
  auto number = exact_unsigned(*id);
  if (!number) return std::nullopt;
  BridgeCall call;
  call.id = *number;
  call.cmd = cmd->get<std::string>();
  // Arguments that are not an object still make a call, which then finds its keys missing.
  auto args = message.find("args");
  call.args = args == message.end() || args->is_null() ? Json::object() : *args;
  return call;
}

std::optional<std::uint64_t> channel_reference(const Json& value) {
  if (!value.is_object() || value.size() != 1) return std::nullopt;
  auto it = value.find("__channel");
  if (it == value.end()) return std::nullopt;
  return exact_unsigned(*it);
}

std::string answer_message(std::uint64_t id, bool ok, const WireJson& value) {
  return fmt::format(R"({{"id":{},"ok":{},"value":{}}})", id, ok, value.text());
}

std::string channel_message(std::uint64_t channel, const WireJson& message) {
  return fmt::format(R"({{"channel":{},"message":{}}})", channel, message.text());
}

std::string delivery_script(const std::vector<std::string>& messages) {
  std::string script;
  // Each message travels as a JSON string, which is also a valid script string literal.
  for (const auto& message : messages)
    script += "__quorvaneDeliver(" + write_json(Json(message)) + ");";
  return script;
}

}  // namespace qv
