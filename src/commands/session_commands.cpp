/*
 * Carries out the session commands as single runs of the importer companion. The two that send
 * credentials check the server origin and their other fields first, so bad input is answered
 * without starting a child. Each command then builds an argument list, passes any secret through
 * standard input with run_companion_command, and hands a run's error on as it is. Apart from
 * logout, the printed output is parsed by companion_answer into the answer. No session state is
 * held here.
 */
#include "commands/session_commands.h"

#include "commands/companion_runner.h"
#include "commands/panel_url_check.h"
#include "common/text.h"
#include "dispatch/dispatcher.h"

namespace qv {

namespace {

constexpr char kImporter[] = "importer";
constexpr char kInvalidSession[] = "A API retornou uma sessão inválida.";

// Both ends are included, and the unit is bytes, not characters: in UTF-8 the workspace "ação" has
// 4 letters but counts as 6.
bool byte_length_within(std::string_view text, std::size_t low, std::size_t high) {
  return text.size() >= low && text.size() <= high;
}

}  // namespace

CommandResult<Json> companion_answer(std::string_view output, std::string_view invalid_text) {
  // Anything but exactly one JSON value, empty output included, gives invalid_text; the parser's
  // own reason is not passed on.
  auto value = parse_single_json(output);
  if (!value) return command_error(invalid_text);
  return std::move(*value);
}

CommandResult<Json> desktop_login(const App& app, std::string_view server,
                                  std::string_view workspace, std::string_view username,
                                  std::string_view password) {
  // The origin that check_panel_url returns, not the text received, is what goes to the companion,
  // so a trailing slash or outer white space never reaches it.
  auto origin = check_panel_url(server);
  if (!origin) return command_error(origin.error());
  const std::string_view trimmed_workspace = trim_white_space(workspace);
  const std::string_view trimmed_username = trim_white_space(username);
  // Measured after trimming, so a user name made of blanks has length 0 and fails.
  if (!byte_length_within(trimmed_workspace, 3, 50) ||
      !byte_length_within(trimmed_username, 1, 120))
    return command_error("Workspace ou usuário inválido.");
  // The password is not trimmed, since blanks at its ends may be part of it; one made of blanks
  // alone passes.
  if (!byte_length_within(password, 1, 500)) return command_error("Senha inválida.");

  auto output = run_companion_command(
      app, {{"desktop-login", "--server", *origin, "--workspace", std::string(trimmed_workspace),
             "--username", std::string(trimmed_username), "--password-stdin", "--json",
             "--app-version", app.version},
            std::string(password),
            kImporter,
            "Não foi possível entrar no Quorvane."});
  if (!output) return tl::unexpected(output.error());
  return companion_answer(*output, kInvalidSession);
}

CommandResult<Json> desktop_status(const App& app) {
  auto output = run_companion_command(app, {{"desktop-status", "--json"},
                                            std::nullopt,
                                            kImporter,
                                            "Não foi possível verificar a sessão do Quorvane."});
  if (!output) return tl::unexpected(output.error());
  // Reached when the child exited with 0, so this text means unreadable output and differs from
  // the message of a failed run.
  return companion_answer(*output, "A sessão local é inválida.");
}

// map leaves a failed run's error in place, so null means the companion exited with 0.
CommandResult<Json> desktop_logout(const App& app) {
  // Whatever the companion printed, the answer is null.
  return run_companion_command(app, {{"desktop-logout", "--json"},
                                     std::nullopt,
                                     kImporter,
                                     "Não foi possível encerrar a sessão local."})
      .map([](const std::string&) { return Json(nullptr); });
}

CommandResult<Json> desktop_totp_verify(const App& app, std::string_view server,
                                        std::string_view code, std::string_view session_token) {
  auto origin = check_panel_url(server);
  if (!origin) return command_error(origin.error());
  const std::string_view trimmed_code = trim_white_space(code);
  if (!byte_length_within(trimmed_code, 1, 20))
    return command_error(
        "O código não confere. Tente o próximo que o aplicativo mostrar, ou use um código de "
        "recuperação.");
  // Trimming serves only this test for blankness; the token itself is sent exactly as received.
  if (trim_white_space(session_token).empty())
    return command_error("A sessão pendente de verificação expirou. Volte e entre novamente.");

  // The one-time code goes on the command line; the session token only to standard input.
  auto output =
      run_companion_command(app, {{"desktop-totp-verify", "--server", *origin, "--code",
                                   std::string(trimmed_code), "--session-token-stdin", "--json"},
                                  std::string(session_token),
                                  kImporter,
                                  "Não foi possível confirmar o código de verificação."});
  if (!output) return tl::unexpected(output.error());
  return companion_answer(*output, kInvalidSession);
}

void connect_session_commands(Dispatcher& dispatcher) {
  dispatcher.connect("desktop_login", [](App& app, const CommandArgs& args) {
    return desktop_login(app, args.text("server"), args.text("workspace"), args.text("username"),
                         args.text("password"));
  });
  dispatcher.connect("desktop_status",
                     [](App& app, const CommandArgs&) { return desktop_status(app); });
  dispatcher.connect("desktop_logout",
                     [](App& app, const CommandArgs&) { return desktop_logout(app); });
  dispatcher.connect("desktop_totp_verify", [](App& app, const CommandArgs& args) {
    return desktop_totp_verify(app, args.text("server"), args.text("code"),
                               args.text("sessionToken"));
  });
}

}  // namespace qv
