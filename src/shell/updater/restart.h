#pragma once
// Starting the program again after an update: a new process from the program's file on disk.

#include <filesystem>
#include <string>
#include <tl/expected.hpp>
#include <vector>

namespace qv {

// The running program's file and arguments. Once an update has replaced the file, the kernel's
// link to the executable names the old, deleted one (with " (deleted)" after it); the path
// returned is the file's own, which now holds the new version.
tl::expected<std::filesystem::path, std::string> running_program_path();
std::vector<std::string> running_program_arguments();

// Starts `program` with `arguments` (the first is the program's name as it was started) as a new
// process, which gets none of this process's descriptors beyond the three standard streams. This
// process then ends normally, which also ends its web processes.
tl::expected<void, std::string> restart_program(const std::filesystem::path& program,
                                                const std::vector<std::string>& arguments);

}  // namespace qv
