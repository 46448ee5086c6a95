/*
 * Runs a companion child process from start to end. run_companion_command starts the child through
 * start_companion, writes the optional secret, then drains the events with read_child_events and
 * turns the exit code and error text into a result. The child handle and its event stream live in
 * one SpawnedProcess, which must outlast the reading. Nothing is kept between runs.
 */
#include "commands/companion_runner.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "common/text.h"
#include "companions/require_companion.h"

namespace qv {

namespace {
constexpr char kHelperMissing[] =
    "Componente de credenciais do Quorvane (Quorvane-Credencial.exe) não foi encontrado. "
    "Reinstale o Quorvane Desktop.";
}  // namespace

CommandResult<std::string> find_credential_helper(const App& app) {
  std::vector<std::filesystem::path> candidates;
  // Either place may be unset, so the list holds zero, one or two paths; with none the loop is
  // skipped and the reinstall message is returned.
  if (app.paths.executable_dir)
    candidates.push_back(*app.paths.executable_dir / CREDENTIAL_HELPER_EXE);
  if (app.paths.dev_credential_helper) candidates.push_back(*app.paths.dev_credential_helper);
  for (const auto& candidate : candidates) {
    // With an error code is_regular_file answers false instead of throwing, so an unreadable first
    // candidate still lets the second be tried.
    std::error_code error;
    if (std::filesystem::is_regular_file(candidate, error))
      return decode_utf8_lossy(candidate.string());
  }
  return command_error(kHelperMissing);
}

CommandResult<SpawnedProcess> start_companion(const App& app, std::string_view companion_key,
                                              std::vector<std::string> arguments) {
  auto helper = find_credential_helper(app);
  if (!helper) return tl::unexpected(helper.error());
  auto companion = require_companion(app, companion_key);
  if (!companion) return tl::unexpected(companion.error());
  ProcessCommand command{
      *companion, std::move(arguments), {{CREDENTIAL_BRIDGE_VARIABLE, std::move(*helper)}}};
  // A failed start carries the process runner's description of the failure.
  return app.processes->spawn(command).map_error(error_message_value);
}

ChildEnd read_child_events(ProcessEvents& events,
                           const std::function<void(std::string_view)>& on_output) {
  ChildEnd end;
  while (auto event = events.next()) {
    switch (event->kind) {
      case ProcessEvent::Kind::Stdout:
        on_output(event->data);
        break;
      case ProcessEvent::Kind::Stderr:
      case ProcessEvent::Kind::Error:
        end.error_text += event->data;
        break;
      case ProcessEvent::Kind::Terminated:
        // An end without an exit code counts as 1, so it cannot pass the caller's test for 0.
        end.exit_code = event->exit_code.value_or(1);
        return end;
    }
  }
  // The stream closed with no Terminated event: exit_code keeps its default 1, so the run is
  // reported as failed even if output came.
  return end;
}

CommandResult<std::string> run_companion_command(const App& app,
                                                 const CompanionRunRequest& request) {
  auto started = start_companion(app, request.companion_key, request.arguments);
  if (!started) return tl::unexpected(started.error());
  // Standard input stays open until the run ends: it closes when the child handle goes.
  std::optional<std::string> write_error;
  if (request.secret) {
    auto wrote = started->child->write(*request.secret + "\n");
    if (!wrote) write_error = wrote.error();
  }
  std::string out;
  const ChildEnd end =
      read_child_events(*started->events, [&out](std::string_view output) { out += output; });
  const bool succeeded = end.exit_code == 0;
  if (write_error) {
    // A companion that refused before reading the secret says why on its error stream; that
    // beats the pipe's own complaint. One that ended well without it still lost the secret.
    if (succeeded) return command_error(*write_error);
    // The pipe's message stands in for default_text here: a child that exits with 2 and an empty
    // error stream is reported with write_error.
    return tl::unexpected(stderr_error_value(end.error_text, *write_error));
  }
  if (succeeded) return out;
  return tl::unexpected(stderr_error_value(end.error_text, request.default_text));
}

}  // namespace qv
