#include "commands/import_references.h"

#include <filesystem>
#include <system_error>

#include "commands/streaming_runner.h"
#include "common/text.h"
#include "dispatch/app_state.h"
#include "dispatch/dispatcher.h"

namespace qv {

namespace {

// The text after the last "." of the name; a name whose only "." is its first character has none.
bool has_markdown_extension(const std::string& name) {
  const auto dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) return false;
  const std::string_view extension = std::string_view(name).substr(dot + 1);
  return extension.size() == 2 && (extension[0] == 'm' || extension[0] == 'M') &&
         (extension[1] == 'd' || extension[1] == 'D');
}

}  // namespace

tl::expected<std::string, std::string> check_markdown_input(std::string_view text) {
  const std::string path(trim_white_space(text));
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error) ||
      !has_markdown_extension(std::filesystem::path(path).filename().string()))
    return tl::unexpected(std::string("Selecione um arquivo Markdown existente."));
  return path;
}

tl::expected<std::string, std::string> check_output_folder(std::string_view text) {
  const std::string path(trim_white_space(text));
  std::error_code error;
  if (!std::filesystem::is_directory(path, error))
    return tl::unexpected(std::string("Selecione uma pasta de destino existente."));
  return path;
}

tl::expected<std::string, std::string> check_account_selector(std::string_view text) {
  const std::string_view account = trim_white_space(text);
  if (account.empty() || account.size() > 200 ||
      account.find_first_of("\r\n") != std::string_view::npos)
    return tl::unexpected(std::string("Conta inválida."));
  return std::string(account);
}

CommandResult<Json> import_references(const App& app, std::string_view input_path,
                                      std::string_view output_path,
                                      std::string_view account_selector, EventChannel& on_event) {
  // Before any check, so a second call fails at once even with bad input; released on every way
  // out, an abandoned task included.
  auto busy = BusyGuard::take(app.state->import_flag);
  if (!busy) return tl::unexpected(busy.error());
  auto input = check_markdown_input(input_path);
  if (!input) return command_error(input.error());
  auto output = check_output_folder(output_path);
  if (!output) return command_error(output.error());
  auto account = check_account_selector(account_selector);
  if (!account) return command_error(account.error());

  // Nothing is written to the companion's standard input; it stays open, empty, until the end.
  return run_streaming_companion(
      app, {"import", "--input", *input, "--output", *output, "--account", *account, "--json"},
      std::nullopt, on_event, "A importação não foi concluída.");
}

void connect_import_commands(Dispatcher& dispatcher) {
  dispatcher.connect("import_references", [](App& app, const CommandArgs& args) {
    return import_references(app, args.text("inputPath"), args.text("outputPath"),
                             args.text("accountSelector"), *args.channel("onEvent"));
  });
}

}  // namespace qv
