#pragma once
// What start-up does about the desktop session's message bus before GTK starts. Without one, GLib
// would start a bus of its own through dbus-launch, which outlives the program together with the
// accessibility daemons it activates; and where the bus offers no accessibility bus, the
// accessibility bridge warns on every start.

#include <optional>
#include <string_view>

namespace qv {

struct SessionBusFacts {
  std::optional<std::string_view> address;  // DBUS_SESSION_BUS_ADDRESS, when set
  bool runtime_bus_exists = false;          // $XDG_RUNTIME_DIR/bus
  bool bridge_choice_made = false;          // NO_AT_BRIDGE already set by the user
};

struct SessionBusPlan {
  bool run_without_bus = false;  // so nothing is started to provide one
  bool without_accessibility_bridge = false;
  bool ask_for_accessibility_bus = false;  // whether the bus offers one decides the bridge
};

SessionBusPlan plan_session_bus(const SessionBusFacts& facts);

// Reads the environment, follows the plan (setting variables that GTK, the web view's processes
// and the companions inherit) before any GTK or D-Bus use.
void settle_session_bus();

}  // namespace qv
