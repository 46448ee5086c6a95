#pragma once
// Running a companion once: the credential helper's lookup, the start that every companion run
// shares, and the runner of the commands that read the companion's whole answer at its end.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dispatch/app.h"
#include "dispatch/error_value.h"
#include "platform/process_runner.h"

namespace qv {

inline constexpr char CREDENTIAL_HELPER_EXE[] = "Quorvane-Credencial.exe";
// The one variable the program sets for its children: where the companions find the helper.
inline constexpr char CREDENTIAL_BRIDGE_VARIABLE[] = "QUORVANE_CREDENTIAL_BRIDGE_PATH";

struct CompanionRunRequest {
  std::vector<std::string> arguments;  // sub-command first
  // Written once to standard input, followed by LF. Secrets never go on the command line.
  std::optional<std::string> secret;
  std::string companion_key;  // "importer" or "brain"
  std::string default_text;   // the failure message when standard error says nothing
};

// Beside the program's executable, then the build tree's place; the first that is a file (links
// followed). Error: the fixed reinstall message.
CommandResult<std::string> find_credential_helper(const App& app);

// The helper first (so a missing helper is reported before a missing companion), then the
// verified companion, then the child with the helper's path in its environment.
CommandResult<SpawnedProcess> start_companion(const App& app, std::string_view companion_key,
                                              std::vector<std::string> arguments);

// How a child's run ended: its exit code (1 when it did not exit by itself, or when its events
// closed before its end) and what came on its standard error and as the runner's error texts.
struct ChildEnd {
  int exit_code = 1;
  std::string error_text;
};

// Reads a child's events up to its end, handing its standard output over as it comes.
ChildEnd read_child_events(ProcessEvents& events,
                           const std::function<void(std::string_view)>& on_output);

// Success: the child's standard output, byte for byte, when it exits with 0. Otherwise the error
// value built from its standard error and the request's default text. No time limit; the child
// is never stopped.
CommandResult<std::string> run_companion_command(const App& app,
                                                 const CompanionRunRequest& request);

}  // namespace qv
