#include "dispatch/dispatcher.h"

#include <fmt/format.h>

#include <cmath>
#include <exception>
#include <stdexcept>

#include "common/os_error.h"
#include "platform/task_runtime.h"

namespace qv {

std::string command_not_found_text(std::string_view name) {
  return fmt::format("Command {} not found", name);
}

namespace {

// The found side of a type mismatch, worded as the page's bridge has always worded it.
std::string describe_found(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return fmt::format("boolean `{}`", value.get<bool>());
    case Json::value_t::number_integer:
      return fmt::format("integer `{}`", value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
      return fmt::format("integer `{}`", value.get<std::uint64_t>());
    case Json::value_t::number_float: {
      const double number = value.get<double>();
      if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e16)
        return fmt::format("floating point `{:.1f}`", number);
      return fmt::format("floating point `{}`", number);
    }
    case Json::value_t::string:
      return fmt::format("string {}", write_json(value));
    case Json::value_t::array:
      return "sequence";
    default:
      return "map";
  }
}

std::string invalid_type(const Json& value, std::string_view expected) {
  return fmt::format("invalid type: {}, expected {}", describe_found(value), expected);
}

Json argument_error(const CommandSpec& command, std::string_view key, std::string_view reason) {
  return Json(fmt::format("invalid args `{}` for command `{}`: {}", key, command.name, reason));
}

}  // namespace

class ArgsReader {
 public:
  static tl::expected<CommandArgs, Json> read(const CommandSpec& command, const Call& call) {
    CommandArgs args;
    static const Json empty = Json::object();
    const Json& given = call.args.is_object() ? call.args : empty;
    for (const ArgSpec& arg : command.args) {
      const std::string key(arg.key);
      auto it = given.find(key);
      const bool present = it != given.end();
      const bool absent_or_null = !present || it->is_null();
      auto missing = [&] {
        return argument_error(command, key,
                              fmt::format("command {} missing required key {}", command.name, key));
      };
      switch (arg.kind) {
        case ArgKind::Text:
          if (!present) return tl::unexpected(missing());
          if (!it->is_string())
            return tl::unexpected(argument_error(command, key, invalid_type(*it, "a string")));
          args.values_[key] = *it;
          break;
        case ArgKind::OptionalText:
          if (absent_or_null) break;
          if (!it->is_string())
            return tl::unexpected(argument_error(command, key, invalid_type(*it, "a string")));
          args.values_[key] = *it;
          break;
        case ArgKind::AnyJson:
          if (!present) return tl::unexpected(missing());
          args.values_[key] = *it;
          break;
        case ArgKind::OptionalJson:
          if (absent_or_null) break;
          args.values_[key] = *it;
          break;
        case ArgKind::OptionalUnsigned:
          if (absent_or_null) break;
          if (!it->is_number_integer())
            return tl::unexpected(argument_error(command, key, invalid_type(*it, "u64")));
          if (!it->is_number_unsigned() && it->get<std::int64_t>() < 0)
            return tl::unexpected(argument_error(
                command, key, fmt::format("invalid value: {}, expected u64", describe_found(*it))));
          args.values_[key] = it->get<std::uint64_t>();
          break;
        case ArgKind::EventChannel:
        case ArgKind::OptionalEventChannel: {
          if (arg.kind == ArgKind::OptionalEventChannel && absent_or_null) break;
          if (!present) return tl::unexpected(missing());
          auto channel = call.open_channel ? call.open_channel(*it) : nullptr;
          if (!channel)
            return tl::unexpected(argument_error(command, key, invalid_type(*it, "a channel")));
          args.channels_.emplace_back(key, std::move(channel));
          break;
        }
      }
    }
    return args;
  }
};

tl::expected<CommandArgs, Json> read_command_args(const CommandSpec& command, const Call& call) {
  return ArgsReader::read(command, call);
}

void Dispatcher::connect(std::string_view name, CommandBody body) {
  const CommandSpec* command = find_command_spec(name);
  if (command == nullptr) throw std::logic_error(fmt::format("not a command: {}", name));
  commands_[std::string(name)] = Entry{command, std::move(body)};
}

namespace {

ErrorValue internal_failure_value(std::string_view detail) {
  return error_message_value(fmt::format("Falha interna do Quorvane Desktop: {}", detail));
}

void run_call(App& app, const CommandSpec& command, const CommandBody& body, Call& call) {
  auto args = read_command_args(command, call);
  if (!args) {
    call.responder->reject(args.error());
    return;
  }
  CommandResult<WireJson> result = tl::unexpected(error_message_value(""));
  try {
    result = body(app, *args);
  } catch (const std::exception& e) {
    result = tl::unexpected(internal_failure_value(e.what()));
  }
  if (result)
    call.responder->resolve(*result);
  else
    call.responder->reject(result.error().value);
}

}  // namespace

std::vector<std::string> Dispatcher::names() const {
  std::vector<std::string> names;
  for (const auto& [name, entry] : commands_) names.push_back(name);
  return names;
}

bool Dispatcher::invoke_handler(Call call) {
  auto it = commands_.find(call.name);  // exact, case-sensitive, whole name
  if (it == commands_.end()) return false;
  const Entry& entry = it->second;
  if (entry.command->synchronous) {
    run_call(app_, *entry.command, entry.body, call);
    return true;
  }
  // The call moves into its task; nothing waits for it and nothing cancels it.
  auto owned = std::make_shared<Call>(std::move(call));
  auto spawned = app_.tasks->spawn([&app = app_, command = entry.command, body = entry.body,
                                    owned] { run_call(app, *command, body, *owned); });
  // No thread for the task: the call is answered here and the program goes on.
  if (!spawned)
    owned->responder->reject(internal_failure_value(os_error_text(spawned.error().value())).value);
  return true;
}

}  // namespace qv
