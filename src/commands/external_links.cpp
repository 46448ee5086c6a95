/*
 * Hands a web address or a folder to the system's opener after checking it. Both functions trim
 * the text, resolve it to a parsed URL or a canonical path, test that resolved form and pass the
 * same form to the opener, so what was checked is what gets opened. Failures come back as fixed
 * Portuguese messages, or with the opener's own error appended.
 */
#include "commands/external_links.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>

#include "common/text.h"
#include "common/url.h"
#include "dispatch/dispatcher.h"
#include "folder_context/canonical_path.h"
#include "platform/opener.h"

namespace qv {

namespace {

namespace fs = std::filesystem;

constexpr char kInvalidUrl[] = "URL externa inválida.";
constexpr char kNotAllowed[] = "Este endereço externo não é permitido pelo Quorvane.";
constexpr char kFolderMissing[] = "A pasta local não existe ou não pode ser acessada.";
constexpr char kNotAFolder[] = "O caminho escolhido não é uma pasta.";

bool is_allowed_host(const Url& url) {
  if (!url.host) return false;
  return std::find(ALLOWED_EXTERNAL_HOSTS.begin(), ALLOWED_EXTERNAL_HOSTS.end(), url.host->text) !=
         ALLOWED_EXTERNAL_HOSTS.end();
}

}  // namespace

CommandResult<Json> open_external_url(Opener& opener, std::string_view text) {
  auto url = parse_url(trim_white_space(text));
  if (!url) return command_error(kInvalidUrl);
  // A listed host is not enough: plain http, or a user name or password in front of the host, is
  // refused too.
  if (url->scheme != "https" || !url->username.empty() || !url->password.empty() ||
      !is_allowed_host(*url))
    return command_error(kNotAllowed);
  // The serialisation, not the text as received: that is what was checked.
  auto opened = opener.open(url->href());
  if (!opened)
    return command_error(fmt::format("Não foi possível abrir o navegador: {}", opened.error()));
  return Json(nullptr);
}

CommandResult<Json> open_local_folder(Opener& opener, std::string_view text) {
  // The shared resolver refuses a path holding a NUL, which the system would cut short there.
  const auto folder = canonical_path(fs::path(std::string(trim_white_space(text))));
  if (!folder) return command_error(kFolderMissing);
  std::error_code error;
  // An existing file gets past canonical_path and is turned away here; the error code keeps a
  // failed lookup from throwing and makes it count as not a folder.
  if (!fs::is_directory(*folder, error)) return command_error(kNotAFolder);
  auto opened = opener.open(folder->string());
  if (!opened)
    return command_error(fmt::format("Não foi possível abrir a pasta: {}", opened.error()));
  return Json(nullptr);
}

void connect_link_commands(Dispatcher& dispatcher) {
  dispatcher.connect("open_external_url", [](App& app, const CommandArgs& args) {
    return open_external_url(*app.opener, args.text("url"));
  });
  dispatcher.connect("open_local_folder", [](App& app, const CommandArgs& args) {
    return open_local_folder(*app.opener, args.text("path"));
  });
}

}  // namespace qv
