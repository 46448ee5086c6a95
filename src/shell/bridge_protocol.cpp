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

}  // namespace

std::optional<BridgeCall> parse_bridge_call(std::string_view text) {
  auto parsed = parse_single_json(text);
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
