#pragma once

#include <filesystem>
#include <optional>

namespace qv {

// The path with every link resolved and no `.` or `..` left; nullopt when any part of it cannot
// be resolved (missing, a broken or looping link, no permission to look inside a folder).
std::optional<std::filesystem::path> canonical_path(const std::filesystem::path& path);

}  // namespace qv
