#pragma once
// The program's 17 commands: names, how each reads its page arguments, and whether it runs on the
// calling thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/json.h"
#include "dispatch/event_channel.h"

namespace qv {

enum class ArgKind {
  Text,
  OptionalText,
  AnyJson,
  OptionalJson,
  OptionalUnsigned,
  EventChannel,
  OptionalEventChannel,  // absent or null: no channel; any other value must name one
};

struct ArgSpec {
  std::string_view key;
  ArgKind kind;
};

struct CommandSpec {
  std::string_view name;
  std::vector<ArgSpec> args;  // in reading order: the first bad one is the one reported
  bool synchronous = false;
};

const std::vector<CommandSpec>& command_specs();
const CommandSpec* find_command_spec(std::string_view name);

// The page arguments of one call, already read and checked against the command's description.
class CommandArgs {
 public:
  const std::string& text(std::string_view key) const;
  std::optional<std::string> optional_text(std::string_view key) const;
  const Json& json(std::string_view key) const;
  std::optional<Json> optional_json(std::string_view key) const;
  std::optional<std::uint64_t> optional_unsigned(std::string_view key) const;
  std::shared_ptr<EventChannel> channel(std::string_view key) const;

 private:
  friend class ArgsReader;
  Json values_ = Json::object();  // only keys that were given and not null
  std::vector<std::pair<std::string, std::shared_ptr<EventChannel>>> channels_;
};

}  // namespace qv
