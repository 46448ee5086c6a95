#pragma once
// Finding a companion's executable and proving it is exactly the released file.

#include <filesystem>
#include <optional>
#include <string_view>

#include "dispatch/app.h"
#include "dispatch/error_value.h"

namespace qv {

// The local data folder joined with the application identifier, then "componentes". Not created
// here.
CommandResult<std::filesystem::path> companions_dir(const App& app);

// The verified executable of a companion: the cached path while its file is there, else the first
// candidate (beside the program, then in the companions folder) whose size and SHA-256 match the
// manifest. Nullopt when none does. Hashing runs on the calling thread.
CommandResult<std::optional<std::filesystem::path>> resolve_companion(const App& app,
                                                                      std::string_view key);

}  // namespace qv
