#pragma once
// What a command calls before it starts a companion. It never downloads: a companion that is not
// installed is reported to the page, which offers the download.

#include <filesystem>
#include <string_view>

#include "companions/manifest.h"
#include "dispatch/app.h"
#include "dispatch/error_value.h"

namespace qv {

// {"code":"companion_required","details":{"companion","downloadBytes","label"},"message"}.
ErrorValue companion_required_error(const CompanionEntry& entry);

// The verified executable, or the companion-required error, a manifest error or the data-folder
// error.
CommandResult<std::filesystem::path> require_companion(const App& app, std::string_view key);

}  // namespace qv
