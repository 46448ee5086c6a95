/*
 * Takes a page call from its name to its answer. A name must first be connected to a body;
 * invoke_handler then finds it and runs the call either at once or in a task. Both ways lead
 * through run_call, which reads the arguments, runs the body and resolves or rejects. A body
 * therefore runs only once its arguments have passed the table's checks.
 */
#include "dispatch/dispatcher.h"

#include <fmt/format.h>

#include <exception>
#include <stdexcept>

#include "common/os_error.h"
#include "dispatch/argument_reader.h"
#include "platform/task_runtime.h"

namespace qv {

std::string command_not_found_text(std::string_view name) {
  return fmt::format("Command {} not found", name);
}

class ArgsReader {
 public:
  static tl::expected<CommandArgs, Json> read(const CommandSpec& command, const Call& call) {
    CommandArgs args;
    const ArgumentReader reader(command.name, call.args, ArgumentReader::Found::WithValue);
    // Stops at the first bad argument, so the table's order decides which error the page sees.
    for (const ArgSpec& arg : command.args) {
      const std::string key(arg.key);
      const Json* given = reader.find(key);
      const bool absent_or_null = given == nullptr || given->is_null();
      switch (arg.kind) {
        case ArgKind::Text: {
          auto text = reader.text(key);
          if (!text) return tl::unexpected(text.error());
          args.values_[key] = std::move(*text);
          break;
        }
        case ArgKind::OptionalText: {
          auto text = reader.optional_text(key);
          if (!text) return tl::unexpected(text.error());
          // The outer result holds success, the inner optional the value; with no value the key
          // stays out and the getter gives nullopt.
          if (*text) args.values_[key] = std::move(**text);
          break;
        }
        case ArgKind::AnyJson:
          // Only absence is an error here: an explicit null is accepted and stored as the value.
          if (given == nullptr) return tl::unexpected(reader.missing(key));
          args.values_[key] = *given;
          break;
        case ArgKind::OptionalJson:
          if (absent_or_null) break;
          args.values_[key] = *given;
          break;
        case ArgKind::OptionalUnsigned:
          if (absent_or_null) break;
          // A fraction such as 1.5 stops here as a wrong type, while -1 passes as an integer and
          // is refused by the next check as an invalid value. A signed but non-negative number is
          // accepted.
          if (!given->is_number_integer())
            return tl::unexpected(reader.wrong_type(key, *given, "u64"));
          if (!given->is_number_unsigned() && given->get<std::int64_t>() < 0)
            return tl::unexpected(reader.invalid(
                key, fmt::format("invalid value: {}, expected u64", reader.describe(*given))));
          args.values_[key] = given->get<std::uint64_t>();
          break;
        case ArgKind::EventChannel:
        case ArgKind::OptionalEventChannel: {
          // A null for a required channel does not leave here; it goes on to open_channel, and is
          // a type error if that yields no channel.
          if (arg.kind == ArgKind::OptionalEventChannel && absent_or_null) break;
          if (given == nullptr) return tl::unexpected(reader.missing(key));
          // Calling an empty std::function would throw, so a call without an opener counts as
          // naming no channel.
          auto channel = call.open_channel ? call.open_channel(*given) : nullptr;
          if (!channel) return tl::unexpected(reader.wrong_type(key, *given, "a channel"));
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
  // Throws for a name outside the table, so a body cannot be registered without an argument
  // description.
  if (command == nullptr) throw std::logic_error(fmt::format("not a command: {}", name));
  // Connecting the same name again replaces the earlier body.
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
  // A placeholder, because the result is declared outside the try; the body's result or the caught
  // exception replaces it.
  CommandResult<WireJson> result = command_error("");
  try {
    result = body(app, *args);
  } catch (const std::exception& e) {
    result = tl::unexpected(internal_failure_value(e.what()));
  }
  // Answering comes after the try, so an exception thrown by resolve is not caught there and
  // turned into a second answer.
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
  // A synchronous command has been answered by the time this function returns.
  if (entry.command->synchronous) {
    run_call(app_, *entry.command, entry.body, call);
    return true;
  }
  // The call moves into its task; nothing waits for it and nothing cancels it.
  auto owned = std::make_shared<Call>(std::move(call));
  // The task copies the body and shares the call, which keeps the responder reachable below if
  // spawning fails. The app is captured by reference and must outlive the task.
  auto spawned = app_.tasks->spawn([&app = app_, command = entry.command, body = entry.body,
                                    owned] { run_call(app, *command, body, *owned); });
  // No thread for the task: the call is answered here and the program goes on.
  if (!spawned)
    owned->responder->reject(internal_failure_value(os_error_text(spawned.error().value())).value);
  return true;
}

}  // namespace qv
