/*
 * Decides which folder a Brain may live in and creates it when asked. check_brain_path judges a
 * path by its text and then by what is on disk, without creating anything; prepare_brain_directory
 * uses it for a chosen base, or starts from the Documents folder, and then makes the base and the
 * Brain folder in it. Paths are handled as text and keep their spelling, so the helpers cope with
 * trailing slashes and single dots themselves. What is on disk can change between a look and a
 * creation, so the creation step accepts a directory that has appeared meanwhile.
 */
#include "commands/brain_folder.h"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>

#include "common/os_error.h"
#include "common/text.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

constexpr char kNotAbsolute[] =
    "Escolha uma pasta absoluta para o Brain; a raiz do disco não é permitida.";
constexpr char kNotDirectory[] =
    "A pasta selecionada para o Brain não existe ou não é um diretório.";
constexpr char kNoDocuments[] = "Não foi possível localizar a pasta Documentos deste usuário.";
constexpr char kBaseIsFile[] = "A pasta base escolhida para o Brain é inválida.";
constexpr char kBaseFailed[] = "Não foi possível preparar a pasta do Quorvane: {}";
constexpr char kBrainIsFile[] = "Já existe um arquivo chamado quorvane-brain nesta pasta.";
constexpr char kBrainFailed[] = "Não foi possível criar a subpasta quorvane-brain: {}";
constexpr char kBaseName[] = "Quorvane";
// Must stay lower case: is_brain_folder_name lowers only the name it is given before comparing.
constexpr char kBrainName[] = "quorvane-brain";

// The last component, trailing separators and single dots ignored; none for the root.
std::optional<std::string_view> last_component(std::string_view path) {
  // Each round strips slashes and takes the text after the last one left. "/data/x/./" first
  // yields ".", is cut to "/data/x" and then yields "x"; "/" and "/." end up empty and give none,
  // which is how the root is recognised.
  while (!path.empty()) {
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    const auto slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (name != ".") return name.empty() ? std::nullopt : std::optional(name);
    path = path.substr(0, slash == std::string_view::npos ? 0 : slash);
  }
  return std::nullopt;
}

// Nothing also covers a path whose status cannot be read, for instance for lack of permission on a
// parent; a later creation then reports the system's error.
enum class Found { Nothing, Directory, Other };

// Links followed. A text with a NUL byte names nothing; the system would look at its prefix.
Found look_up(std::string_view path) {
  if (path.find('\0') != std::string_view::npos) return Found::Nothing;
  std::error_code error;
  const fs::file_status status = fs::status(fs::path(std::string(path)), error);
  if (!fs::exists(status)) return Found::Nothing;
  return fs::is_directory(status) ? Found::Directory : Found::Other;
}

// A base that already ends in a slash gets no second one: "/data" and "/data/" both give
// "/data/Quorvane".
std::string join(std::string_view base, std::string_view name) {
  if (base.ends_with('/')) return fmt::format("{}{}", base, name);
  return fmt::format("{}/{}", base, name);
}

bool is_brain_folder_name(std::string_view name) {
  // The equal length, 14 bytes, is what keeps the index into kBrainName within bounds in the loop.
  if (!is_valid_utf8(name) || name.size() != sizeof kBrainName - 1) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != kBrainName[i]) return false;
  }
  return true;
}

// Makes the folder and every missing parent; one that already exists as a directory is fine, also
// when another call made it meanwhile. The error is the one that stopped the creation.
std::error_code create_folder_tree(const fs::path& path) {
  std::error_code error;
  fs::create_directory(path, error);
  if (!error) return {};
  // Only a missing parent is worth a retry. For other errors the call still succeeds if a
  // directory is there now.
  if (error != std::errc::no_such_file_or_directory) {
    std::error_code ignored;
    return fs::is_directory(path, ignored) ? std::error_code() : error;
  }
  const fs::path parent = path.parent_path();
  // Ends the recursion: the root is its own parent, and a relative path runs out to an empty one.
  if (parent.empty() || parent == path) return error;
  if (auto failed = create_folder_tree(parent)) return failed;
  // Second try, now that the parent exists. For "/a/b/c" with only "/a" present, the first try
  // fails, the recursion makes "/a/b", and this makes "c".
  fs::create_directory(path, error);
  std::error_code ignored;
  if (!error || fs::is_directory(path, ignored)) return {};
  return error;
}

}  // namespace

tl::expected<std::string, std::string> check_brain_path(std::string_view text, bool must_exist) {
  const std::string_view path = trim_white_space(text);
  if (path.empty() || !path.starts_with('/') || !last_component(path))
    return tl::unexpected(std::string(kNotAbsolute));
  const Found found = look_up(path);
  // A file is refused in both modes; a path where nothing is found passes only when must_exist is
  // false.
  if (found == Found::Other || (must_exist && found != Found::Directory))
    return tl::unexpected(std::string(kNotDirectory));
  return std::string(path);
}

CommandResult<std::string> prepare_brain_directory(const App& app,
                                                   const std::optional<std::string>& base_path) {
  std::string base;
  if (base_path) {
    auto checked = check_brain_path(*base_path, /*must_exist=*/true);
    if (!checked) return command_error(checked.error());
    base = std::move(*checked);
  } else {
    // Asked again at each call: the folder must still exist, as the system's own lookup demands.
    const auto& documents = app.paths.documents_dir;
    // Documents itself must already exist; only the folders below it are created.
    if (!documents || look_up(documents->string()) != Found::Directory)
      return command_error(kNoDocuments);
    base = join(documents->string(), kBaseName);
  }
  // Looking first gives a file in the way its own message instead of a general creation error.
  if (look_up(base) == Found::Other) return command_error(kBaseIsFile);
  if (auto error = create_folder_tree(base))
    return command_error(fmt::format(kBaseFailed, os_error_text(error.value())));

  const auto name = last_component(base);
  // Choosing the Brain folder itself must not nest another inside it: "/data/Quorvane-Brain" is
  // used as it is, while "/data" becomes "/data/quorvane-brain".
  const std::string brain = name && is_brain_folder_name(*name) ? base : join(base, kBrainName);
  if (look_up(brain) == Found::Other) return command_error(kBrainIsFile);
  if (auto error = create_folder_tree(brain))
    return command_error(fmt::format(kBrainFailed, os_error_text(error.value())));
  // Linux paths may hold arbitrary bytes, but the answer becomes a JSON string, which needs valid
  // UTF-8.
  return decode_utf8_lossy(brain);
}

}  // namespace qv
