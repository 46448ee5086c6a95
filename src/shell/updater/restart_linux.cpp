/*
 * Reads this process's path and arguments from /proc/self and starts a program as a child process
 * with posix_spawn. The arguments read here can go straight into a restart, which falls back on
 * the program's path when the list is empty. The calling process keeps running after a successful
 * start, so ending it is left to the caller.
 */
#include <fmt/format.h>
#include <spawn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "common/os_error.h"
#include "shell/updater/restart.h"

extern char** environ;

namespace qv {

tl::expected<std::filesystem::path, std::string> running_program_path() {
  std::error_code error;
  std::string path = std::filesystem::read_symlink("/proc/self/exe", error).string();
  if (error)
    return tl::unexpected(
        fmt::format("the running program's file is unknown: {}", os_error_text(error.value())));
  constexpr std::string_view kDeleted = " (deleted)";
  if (path.ends_with(kDeleted)) path.resize(path.size() - kDeleted.size());
  return std::filesystem::path(path);
}

// Arguments are separated at their NULs and empty ones are kept: "a\0\0b\0" gives "a", "" and "b".
// If the file can't be opened the list is empty.
std::vector<std::string> running_program_arguments() {
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string> arguments;
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = text.find('\0', start);
    arguments.push_back(text.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return arguments;
}

tl::expected<void, std::string> restart_program(const std::filesystem::path& program,
                                                const std::vector<std::string>& arguments) {
  std::vector<std::string> copy = arguments;
  if (copy.empty()) copy.push_back(program.string());
  std::vector<char*> argv;
  // These pointers lead into the strings of copy, which must stay unchanged until the spawn has
  // returned.
  for (auto& argument : copy) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::fflush(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t child = 0;
  const int failed =
      ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself instead of setting errno.
  if (failed != 0)
    return tl::unexpected(
        fmt::format("could not start {} again: {}", program.string(), os_error_text(failed)));
  return {};
}

}  // namespace qv
