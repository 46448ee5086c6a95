#pragma once
// The capability of the window `main`: which of the shell's facility commands the program's own
// page may call. Stored already resolved; MAIN_CAPABILITY_PERMISSIONS are the permissions it was
// resolved from, one grant record for each command a permission allows.

#include <span>
#include <string>
#include <string_view>
#include <tl/expected.hpp>

#include "config/command_authority.h"

namespace qv {

inline constexpr std::string_view MAIN_CAPABILITY_PERMISSIONS[] = {
    "core:default",
    "core:app:allow-version",
    "core:webview:allow-set-webview-zoom",
    "core:window:allow-close",
    "core:window:allow-minimize",
    "core:window:allow-start-dragging",
    "core:window:allow-toggle-maximize",
    "dialog:allow-open",
    "dialog:allow-save",
    "fs:allow-write-file",
    "process:allow-restart",
    "shell:default",
    "updater:default",
};

struct GrantedCommand {
  std::string_view name;  // as the page calls it, "plugin:window|close"
  int records;            // how many of the capability's permissions allow it
};

// The 108 granted commands in byte-wise order.
std::span<const GrantedCommand> main_window_commands();

// One local record per allowing permission, window pattern "main", no web-view pattern, no scope.
// Fails only if the window pattern does not compile.
tl::expected<CapabilityGrants, std::string> build_capability_grants();

}  // namespace qv
