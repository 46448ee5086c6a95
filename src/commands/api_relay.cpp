/*
 * Relays one API call by running the importer companion and turning its output into JSON. Method
 * and path are checked first, so a refused call starts no process, and the checked texts are what
 * go on the command line. A body travels apart from the arguments, as the run's secret.
 */
#include "commands/api_relay.h"

#include "commands/api_checks.h"
#include "commands/companion_runner.h"
#include "commands/session_commands.h"
#include "dispatch/dispatcher.h"

namespace qv {

CommandResult<Json> desktop_api(const App& app, std::string_view method, std::string_view path,
                                const std::optional<Json>& body) {
  auto checked_method = check_api_method(method);
  if (!checked_method) return command_error(checked_method.error());
  auto checked_path = check_api_path(path);
  if (!checked_path) return command_error(checked_path.error());

  CompanionRunRequest request{
      {"desktop-request", "--method", *checked_method, "--path", *checked_path, "--json"},
      std::nullopt,
      "importer",
      "A comunicação com a API Quorvane falhou."};
  if (body) {
    // The body is a secret of the session: standard input only. Text that is not valid UTF-8
    // cannot be written as JSON.
    try {
      // Strict handling throws on invalid UTF-8 instead of replacing bytes, so a damaged body is
      // refused rather than sent altered.
      request.secret = body->dump(-1, ' ', false, Json::error_handler_t::strict);
    } catch (const Json::exception&) {
      return command_error("Corpo JSON inválido.");
    }
    // Added only once the secret is set, so the flag and the body go together.
    request.arguments.push_back("--body-stdin");
  }
  auto output = run_companion_command(app, request);
  if (!output) return tl::unexpected(output.error());
  return companion_answer(*output, "A API retornou uma resposta inválida.");
}

void connect_api_relay_commands(Dispatcher& dispatcher) {
  dispatcher.connect("desktop_api", [](App& app, const CommandArgs& args) {
    return desktop_api(app, args.text("method"), args.text("path"), args.optional_json("body"));
  });
}

}  // namespace qv
