#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "common/os_error.h"
#include "shell/updater/restart.h"

namespace qv {

tl::expected<std::filesystem::path, std::string> running_program_path() {
  std::error_code error;
  auto path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error)
    return tl::unexpected(
        fmt::format("the running program's file is unknown: {}", os_error_text(error.value())));
  return path;
}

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

std::string restart_program(const std::filesystem::path& program,
                            const std::vector<std::string>& arguments) {
  std::vector<std::string> copy = arguments;
  if (copy.empty()) copy.push_back(program.string());
  std::vector<char*> argv;
  for (auto& argument : copy) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::fflush(nullptr);
  // Marked rather than closed: should exec fail, this process still has everything it had.
  ::close_range(3, UINT_MAX, CLOSE_RANGE_CLOEXEC);
  ::execv(program.c_str(), argv.data());
  return fmt::format("could not start {} again: {}", program.string(), os_error_text(errno));
}

}  // namespace qv
