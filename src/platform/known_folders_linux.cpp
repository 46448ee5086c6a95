/*
 * Resolves the user's folders from the environment, the account database and GLib's user
 * directories. The data folder is returned without checking that it exists, whereas the documents
 * folder has to be an existing directory.
 */
#include <glib.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

#include "platform/known_folders.h"

namespace qv {

namespace {

// An unset, empty or relative variable names no folder (a relative one would depend on the
// working directory).
std::optional<std::filesystem::path> absolute_from_environment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::filesystem::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

// HOME takes precedence; the account's entry is used only when HOME is unset, empty or relative.
std::optional<std::filesystem::path> home_folder() {
  if (auto home = absolute_from_environment("HOME")) return home;
  long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf gives -1 when the system states no size, hence the fallback.
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  // A user without an account entry yields 0 with a null found, so the return value alone is not
  // enough.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
      found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/')
    return std::nullopt;
  // pw_dir points into buffer, so the path has to copy it before returning.
  return std::filesystem::path(found->pw_dir);
}

}  // namespace

// $XDG_DATA_HOME, else ~/.local/share.
std::optional<std::filesystem::path> local_data_folder() {
  if (auto data_home = absolute_from_environment("XDG_DATA_HOME")) return data_home;
  auto home = home_folder();
  if (!home) return std::nullopt;
  return *home / ".local" / "share";
}

std::optional<std::filesystem::path> documents_folder() {
  const char* documents = g_get_user_special_dir(G_USER_DIRECTORY_DOCUMENTS);
  if (documents == nullptr) return std::nullopt;
  std::filesystem::path path(documents);
  std::error_code error;
  // The error-code overload reports a failed check as false instead of throwing.
  if (!std::filesystem::is_directory(path, error)) return std::nullopt;
  return path;
}

}  // namespace qv
