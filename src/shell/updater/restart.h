#pragma once
// Starting the program again after an update, in the same process, from its file on disk.

#include <filesystem>
#include <string>
#include <tl/expected.hpp>
#include <vector>

namespace qv {

// The running program's file and arguments, to be read at start-up: once an update has replaced
// the file, the kernel's own link to the executable names the old, deleted one, and starting
// that would bring the old version back.
tl::expected<std::filesystem::path, std::string> running_program_path();
std::vector<std::string> running_program_arguments();

// Replaces this process by `program` with `arguments` (the first is the program's name as it was
// started). None of this process's descriptors beyond the three standard streams pass on. Returns
// only when the program could not be started, with the reason.
std::string restart_program(const std::filesystem::path& program,
                            const std::vector<std::string>& arguments);

}  // namespace qv
