#pragma once

#include <filesystem>

namespace qv {

// Both paths canonical. Inside means strictly below the root: the root itself is not inside.
// Components compare equal apart from ASCII case, so a link written with another case on a
// case-insensitive volume still counts as inside.
bool is_inside_root(const std::filesystem::path& target, const std::filesystem::path& root);

}  // namespace qv
