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

// Reads only the call's id, its command and which argument goes too deep, without building
// anything: the parser keeps its own stack on the heap, so any depth is safe to read this way.
class ShallowCallReader : public nlohmann::json_sax<Json> {
 public:
  std::optional<std::uint64_t> id;
  std::optional<std::string> cmd;
  std::optional<std::string> deep_argument;

  bool null() override { return scalar(); }
  bool boolean(bool) override { return scalar(); }
  bool number_integer(number_integer_t) override { return scalar(); }
  bool number_unsigned(number_unsigned_t value) override {
    if (depth_ == 1 && key_ == "id") id = value;
    return scalar();
  }
  bool number_float(number_float_t, const string_t&) override { return scalar(); }
  bool string(string_t& value) override {
    if (depth_ == 1 && key_ == "cmd") cmd = value;
    return scalar();
  }
  bool binary(binary_t&) override { return scalar(); }
  bool start_object(std::size_t) override { return open(); }
  bool key(string_t& name) override {
    if (depth_ == 1) key_ = name;
    if (depth_ == 2 && in_args_) argument_ = name;
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  bool scalar() { return true; }
  bool open() {
    ++depth_;
    if (depth_ == 2) in_args_ = key_ == "args";
    if (depth_ > kJsonNestingLimit && in_args_ && !deep_argument && !argument_.empty())
      deep_argument = argument_;
    return true;
  }
  bool close() {
    --depth_;
    return true;
  }
  std::size_t depth_ = 0;
  std::string key_;
  std::string argument_;
  bool in_args_ = false;
};

std::optional<BridgeCall> refused_deep_call(std::string_view text) {
  ShallowCallReader reader;
  try {
    if (!Json::sax_parse(text.begin(), text.end(), &reader, Json::input_format_t::json, true))
      return std::nullopt;
  } catch (const Json::exception&) {
    return std::nullopt;
  }
  if (!reader.id || !reader.cmd) return std::nullopt;
  BridgeCall call;
  call.id = *reader.id;
  call.cmd = *reader.cmd;
  call.args = Json::object();
  const std::string reason = fmt::format("nested deeper than {} levels", kJsonNestingLimit);
  call.refusal = Json(reader.deep_argument
                          ? fmt::format("invalid args `{}` for command `{}`: {}",
                                        *reader.deep_argument, call.cmd, reason)
                          : fmt::format("invalid args for command `{}`: {}", call.cmd, reason));
  return call;
}

std::optional<BridgeCall> parse_bridge_call(std::string_view text) {
  const std::string readable = replace_lone_surrogates(text);
  if (readable.find('\0') == std::string::npos && !json_nesting_within(readable))
    return refused_deep_call(readable);
  auto parsed = parse_single_json(readable);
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
