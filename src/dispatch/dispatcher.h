#pragma once
// Selects a program command by name, reads its arguments, runs it and answers the page's call
// exactly once.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "dispatch/app.h"
#include "dispatch/call.h"
#include "dispatch/command_table.h"
#include "dispatch/error_value.h"

namespace qv {

// A body answers a generic value (Json) or a record (WireJson::record); both convert.
using CommandBody = std::function<CommandResult<WireJson>(App& app, const CommandArgs& args)>;

// The text the shell answers for a name that is not a command.
std::string command_not_found_text(std::string_view name);

// Reads a call's arguments by the command's description; the error is the JSON string the page
// receives ("invalid args `{}` for command `{}`: {}").
tl::expected<CommandArgs, Json> read_command_args(const CommandSpec& command, const Call& call);

class Dispatcher {
 public:
  explicit Dispatcher(App& app) : app_(app) {}

  // Gives a command of the table its body. Until then its name is not handled.
  void connect(std::string_view name, CommandBody body);

  // True when the name is a connected command: the call is then answered, possibly later. False
  // otherwise, and the call is dropped unanswered for the shell to answer.
  bool invoke_handler(Call call);

  // The connected commands' names, in order.
  std::vector<std::string> names() const;

 private:
  struct Entry {
    const CommandSpec* command;
    CommandBody body;
  };
  App& app_;
  std::map<std::string, Entry, std::less<>> commands_;
};

}  // namespace qv
