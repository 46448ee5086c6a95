#pragma once
// The user's folders the program needs, as this platform names them.

#include <filesystem>
#include <optional>

namespace qv {

// The per-user local application data folder (the application's own folder goes inside it).
// None when the system names no such folder.
std::optional<std::filesystem::path> local_data_folder();

// The user's documents folder; none when the system names none or it does not exist.
std::optional<std::filesystem::path> documents_folder();

}  // namespace qv
