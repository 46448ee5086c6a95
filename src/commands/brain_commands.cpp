/*
 * Runs the brain companion to report on, install or update a Brain in a folder, and connects these
 * commands and the folder preparation to the dispatcher. Each operation checks its input, builds
 * an argument list, runs the companion and parses the output into a record; the first step that
 * fails ends the call with its error. Installing and updating share one busy flag in the
 * application state, so they exclude each other, while a status query takes no flag. The handlers
 * at the end turn the records into JSON.
 */
#include "commands/brain_commands.h"

#include "commands/brain_folder.h"
#include "commands/companion_runner.h"
#include "commands/panel_url_check.h"
#include "common/text.h"
#include "dispatch/app_state.h"
#include "dispatch/dispatcher.h"

namespace qv {

namespace {

constexpr char kBrain[] = "brain";
// The 3 and 100 in this text repeat the limits tested in provision_brain; change them together.
constexpr char kBadDeviceName[] = "O nome desta instalação deve ter entre 3 e 100 caracteres.";
constexpr char kBadCredential[] = "Credencial do Brain inválida.";

// Code points of text that came from JSON, so valid UTF-8: every byte that does not continue a
// sequence starts one.
std::size_t code_point_count(std::string_view text) {
  std::size_t count = 0;
  // Continuation bytes have the form 10xxxxxx, so masking with 0xC0 leaves 0x80 for them. "ção" is
  // five bytes, two of them continuations, and counts as 3.
  for (unsigned char byte : text)
    if ((byte & 0xC0) != 0x80) ++count;
  return count;
}

// Compact, object members in byte order, no line break (JSON escapes them): one line on the
// companion's standard input.
std::optional<std::string> render_credential(const Json& credential) {
  try {
    // Strict mode throws on text that is not valid UTF-8; the caller turns the empty result into a
    // fixed message that shows nothing of the credential.
    return credential.dump(-1, ' ', false, Json::error_handler_t::strict);
  } catch (const Json::exception&) {
    return std::nullopt;
  }
}

}  // namespace

// Without the busy flag, this can run while an install or update is under way and may then
// describe a folder in the middle of a change.
CommandResult<BrainStatus> brain_status(const App& app, std::string_view brain_path) {
  auto path = check_brain_path(brain_path, /*must_exist=*/true);
  if (!path) return command_error(path.error());
  auto output = run_companion_command(app, {{"status", "--target", *path, "--json"},
                                            std::nullopt,
                                            kBrain,
                                            "Não foi possível verificar o Brain local."});
  // A failed run keeps the runner's own error; the fixed text below is for a run that succeeded
  // but printed something that does not parse.
  if (!output) return tl::unexpected(output.error());
  auto status = parse_brain_status(*output);
  if (!status) return command_error("O instalador retornou um status do Brain inválido.");
  return std::move(*status);
}

CommandResult<BrainOperationResult> provision_brain(const App& app, std::string_view server,
                                                    const Json& credential,
                                                    std::string_view brain_path,
                                                    std::string_view device_name) {
  // Before any check, so a second call fails at once even with bad input; released on every way
  // out, before the answer leaves.
  auto busy = BusyGuard::take(app.state->brain_flag);
  if (!busy) return tl::unexpected(busy.error());
  // The companion is given the origin this check returns, not the server text as the page sent it.
  auto origin = check_panel_url(server);
  if (!origin) return command_error(origin.error());
  // The folder may not exist yet; the companion makes it.
  auto path = check_brain_path(brain_path, /*must_exist=*/false);
  if (!path) return command_error(path.error());
  // The trimmed name is both measured and sent, so surrounding spaces can neither fill up the
  // minimum nor reach the companion.
  const std::string_view name = trim_white_space(device_name);
  const std::size_t name_length = code_point_count(name);
  // Both limits are inclusive and count code points, not bytes: a hundred "ã" take 200 bytes and
  // still pass.
  if (name_length < 3 || name_length > 100) return command_error(kBadDeviceName);
  auto secret = render_credential(credential);
  if (!secret) return command_error(kBadCredential);

  // The credential is passed as the run's secret, with --credential-stdin announcing it, because
  // command-line arguments can be read by other processes on the system.
  auto output = run_companion_command(
      app, {{"provision", "--target", *path, "--server", *origin, "--device-name",
             std::string(name), "--credential-stdin", "--json"},
            std::move(*secret),
            kBrain,
            "Não foi possível configurar o Brain automaticamente."});
  if (!output) return tl::unexpected(output.error());
  auto result = parse_brain_operation_result(*output);
  if (!result) return command_error("O instalador retornou uma confirmação do Brain inválida.");
  return std::move(*result);
}

CommandResult<BrainOperationResult> update_brain(const App& app, std::string_view brain_path) {
  // The guard must stay a named local: it holds the flag until the function returns, so a
  // provision or second update started meanwhile is refused.
  auto busy = BusyGuard::take(app.state->brain_flag);
  if (!busy) return tl::unexpected(busy.error());
  // Unlike provisioning, an update needs a folder that is already there.
  auto path = check_brain_path(brain_path, /*must_exist=*/true);
  if (!path) return command_error(path.error());
  auto output = run_companion_command(app, {{"update", "--target", *path, "--json"},
                                            std::nullopt,
                                            kBrain,
                                            "Não foi possível atualizar o Brain."});
  if (!output) return tl::unexpected(output.error());
  auto result = parse_brain_operation_result(*output);
  if (!result) return command_error("O instalador retornou uma atualização do Brain inválida.");
  return std::move(*result);
}

namespace {

// Shared by the two commands that change a Brain. Only a success is converted; an error passes
// through map unchanged.
CommandResult<WireJson> operation_answer(const CommandResult<BrainOperationResult>& result) {
  return result.map([](const BrainOperationResult& done) {
    return WireJson::record(brain_operation_result_to_json(done));
  });
}

}  // namespace

void connect_brain_commands(Dispatcher& dispatcher) {
  dispatcher.connect("brain_status", [](App& app, const CommandArgs& args) {
    return brain_status(app, args.text("brainPath")).map([](const BrainStatus& status) {
      return WireJson::record(brain_status_to_json(status));
    });
  });
  dispatcher.connect("provision_brain", [](App& app, const CommandArgs& args) {
    return operation_answer(provision_brain(app, args.text("server"), args.json("credential"),
                                            args.text("brainPath"), args.text("deviceName")));
  });
  dispatcher.connect("update_brain", [](App& app, const CommandArgs& args) {
    return operation_answer(update_brain(app, args.text("brainPath")));
  });
  // Synchronous: the dispatcher answers it on the thread that delivered the call.
  dispatcher.connect("prepare_brain_directory", [](App& app, const CommandArgs& args) {
    // An absent basePath selects the default folder under Documents. The answer is a bare JSON
    // string, not a record like those of the other three commands.
    return prepare_brain_directory(app, args.optional_text("basePath"))
        .map([](const std::string& folder) { return Json(folder); });
  });
}

}  // namespace qv
