/*
 * Gathers facts from the environment, derives a plan from them and carries it out by setting
 * variables. The decision itself is a function of its argument alone; the effects are in
 * settle_session_bus(), which run_shell calls before initialising GTK, since the variables must be
 * set by the time GTK reads them.
 */
#include "shell/session_bus.h"

#include <gio/gio.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "common/glib_ptr.h"

namespace qv {

namespace {
constexpr char kAccessibilityBus[] = "org.a11y.Bus";

// Whether the session bus has the accessibility bus running or can start it.
bool accessibility_bus_offered() {
  const GPtr<GDBusConnection> bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr));
  if (bus == nullptr) return false;
  bool offered = false;
  // Asks whether the name is in use now. The limit is 2000 ms for each of the two calls, so a
  // silent bus adds about four seconds at most.
  const GPtr<GVariant> owner(g_dbus_connection_call_sync(
      bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
      "NameHasOwner", g_variant_new("(s)", kAccessibilityBus), G_VARIANT_TYPE("(b)"),
      G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, nullptr));
  if (owner != nullptr) {
    gboolean has = FALSE;
    g_variant_get(owner.get(), "(b)", &has);
    offered = has;
  }
  // Not running, but the bus may be able to start it on demand; listing the names does not start
  // anything.
  if (!offered) {
    const GPtr<GVariant> names(g_dbus_connection_call_sync(
        bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
        "ListActivatableNames", nullptr, G_VARIANT_TYPE("(as)"), G_DBUS_CALL_FLAGS_NONE, 2000,
        nullptr, nullptr));
    if (names != nullptr) {
      GVariantIter* raw_iter = nullptr;
      g_variant_get(names.get(), "(as)", &raw_iter);
      const GPtr<GVariantIter> iter(raw_iter);
      const gchar* name = nullptr;
      // "&s" lends a pointer into names instead of copying, so name must not be freed or outlive
      // it.
      while (!offered && g_variant_iter_next(iter.get(), "&s", &name))
        offered = std::string_view(name) == kAccessibilityBus;
    }
  }
  return offered;
}
}  // namespace

SessionBusPlan plan_session_bus(const SessionBusFacts& facts) {
  SessionBusPlan plan;
  // An empty address counts as unset. The socket in the runtime folder is enough alone, because
  // GLib tries it when no address is given.
  const bool has_bus = (facts.address && !facts.address->empty()) || facts.runtime_bus_exists;
  plan.run_without_bus = !has_bus;
  if (!facts.bridge_choice_made) {
    plan.without_accessibility_bridge = !has_bus;
    plan.ask_for_accessibility_bus = has_bus;
  }
  return plan;
}

void settle_session_bus() {
  SessionBusFacts facts;
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr) facts.address = address;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != 0) {
    std::error_code error;
    // With the error argument, a missing or unreadable path gives false instead of throwing.
    facts.runtime_bus_exists =
        std::filesystem::is_socket(std::filesystem::path(runtime) / "bus", error);
  }
  // Presence alone counts, so even NO_AT_BRIDGE=0 is left as the user set it.
  facts.bridge_choice_made = std::getenv("NO_AT_BRIDGE") != nullptr;
  const SessionBusPlan plan = plan_session_bus(facts);
  // An address of a transport that does not exist: every connection fails at once, none starts one.
  if (plan.run_without_bus) setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
  bool without_bridge = plan.without_accessibility_bridge;
  // Reached only when there is a bus to ask; a failed query counts as not offered and turns the
  // bridge off.
  if (plan.ask_for_accessibility_bus) without_bridge = !accessibility_bus_offered();
  if (without_bridge) setenv("NO_AT_BRIDGE", "1", 1);
}

}  // namespace qv
