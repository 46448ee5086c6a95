/*
 * Holds the table of commands granted to the main window and expands it into the grant records
 * that CommandAuthority searches. build_capability_grants walks the table once and makes as many
 * equal records for a row as its count says: 108 rows give 109 records, since plugin:app|version
 * counts twice. A command without a row gets no entry, so the authority refuses it when it is
 * looked up.
 */
#include "config/capability.h"

#include "config/window_settings.h"

namespace qv {

namespace {

// resolve_access finds a command by its whole name, so a misspelt row leaves the real command
// refused. When a second permission allows a command, raise the count of its row. A count below 1
// would store an empty list, which breaks the never-empty rule of CapabilityGrants.
constexpr GrantedCommand MAIN_WINDOW_COMMANDS[] = {
    {"plugin:app|bundle_type", 1},
    {"plugin:app|identifier", 1},
    {"plugin:app|name", 1},
    {"plugin:app|register_listener", 1},
    {"plugin:app|remove_listener", 1},
    {"plugin:app|supports_multiple_windows", 1},
    // Allowed by the app default set and, again, by core:app:allow-version.
    {"plugin:app|version", 2},
    {"plugin:app|zephra_version", 1},
    {"plugin:dialog|open", 1},
    {"plugin:dialog|save", 1},
    {"plugin:event|emit", 1},
    {"plugin:event|emit_to", 1},
    {"plugin:event|listen", 1},
    {"plugin:event|unlisten", 1},
    {"plugin:fs|open", 1},
    {"plugin:fs|write", 1},
    {"plugin:fs|write_file", 1},
    {"plugin:image|from_bytes", 1},
    {"plugin:image|from_path", 1},
    {"plugin:image|new", 1},
    {"plugin:image|rgba", 1},
    {"plugin:image|size", 1},
    {"plugin:menu|append", 1},
    {"plugin:menu|create_default", 1},
    {"plugin:menu|get", 1},
    {"plugin:menu|insert", 1},
    {"plugin:menu|is_checked", 1},
    {"plugin:menu|is_enabled", 1},
    {"plugin:menu|items", 1},
    {"plugin:menu|new", 1},
    {"plugin:menu|popup", 1},
    {"plugin:menu|prepend", 1},
    {"plugin:menu|remove", 1},
    {"plugin:menu|remove_at", 1},
    {"plugin:menu|set_accelerator", 1},
    {"plugin:menu|set_as_app_menu", 1},
    {"plugin:menu|set_as_help_menu_for_nsapp", 1},
    {"plugin:menu|set_as_window_menu", 1},
    {"plugin:menu|set_as_windows_menu_for_nsapp", 1},
    {"plugin:menu|set_checked", 1},
    {"plugin:menu|set_enabled", 1},
    {"plugin:menu|set_icon", 1},
    {"plugin:menu|set_text", 1},
    {"plugin:menu|text", 1},
    {"plugin:path|basename", 1},
    {"plugin:path|dirname", 1},
    {"plugin:path|extname", 1},
    {"plugin:path|is_absolute", 1},
    {"plugin:path|join", 1},
    {"plugin:path|normalize", 1},
    {"plugin:path|resolve", 1},
    {"plugin:path|resolve_directory", 1},
    {"plugin:process|restart", 1},
    {"plugin:resources|close", 1},
    {"plugin:shell|open", 1},
    {"plugin:tray|get_by_id", 1},
    {"plugin:tray|new", 1},
    {"plugin:tray|remove_by_id", 1},
    {"plugin:tray|set_icon", 1},
    {"plugin:tray|set_icon_as_template", 1},
    {"plugin:tray|set_icon_with_as_template", 1},
    {"plugin:tray|set_menu", 1},
    {"plugin:tray|set_show_menu_on_left_click", 1},
    {"plugin:tray|set_temp_dir_path", 1},
    {"plugin:tray|set_title", 1},
    {"plugin:tray|set_tooltip", 1},
    {"plugin:tray|set_visible", 1},
    {"plugin:updater|check", 1},
    {"plugin:updater|download", 1},
    {"plugin:updater|download_and_install", 1},
    {"plugin:updater|install", 1},
    {"plugin:webview|get_all_webviews", 1},
    {"plugin:webview|internal_toggle_devtools", 1},
    {"plugin:webview|set_webview_zoom", 1},
    {"plugin:webview|webview_position", 1},
    {"plugin:webview|webview_size", 1},
    {"plugin:window|activity_name", 1},
    {"plugin:window|available_monitors", 1},
    {"plugin:window|close", 1},
    {"plugin:window|current_monitor", 1},
    {"plugin:window|cursor_position", 1},
    {"plugin:window|get_all_windows", 1},
    {"plugin:window|inner_position", 1},
    {"plugin:window|inner_size", 1},
    {"plugin:window|internal_toggle_maximize", 1},
    {"plugin:window|is_always_on_top", 1},
    {"plugin:window|is_closable", 1},
    {"plugin:window|is_decorated", 1},
    {"plugin:window|is_enabled", 1},
    {"plugin:window|is_focused", 1},
    {"plugin:window|is_fullscreen", 1},
    {"plugin:window|is_maximizable", 1},
    {"plugin:window|is_maximized", 1},
    {"plugin:window|is_minimizable", 1},
    {"plugin:window|is_minimized", 1},
    {"plugin:window|is_resizable", 1},
    {"plugin:window|is_visible", 1},
    {"plugin:window|minimize", 1},
    {"plugin:window|monitor_from_point", 1},
    {"plugin:window|outer_position", 1},
    {"plugin:window|outer_size", 1},
    {"plugin:window|primary_monitor", 1},
    {"plugin:window|scale_factor", 1},
    {"plugin:window|scene_identifier", 1},
    {"plugin:window|start_dragging", 1},
    {"plugin:window|theme", 1},
    {"plugin:window|title", 1},
    {"plugin:window|toggle_maximize", 1},
};

}  // namespace

// The span views static data, so it stays valid for the life of the program.
std::span<const GrantedCommand> main_window_commands() { return MAIN_WINDOW_COMMANDS; }

tl::expected<CapabilityGrants, std::string> build_capability_grants() {
  CapabilityGrants grants;
  for (const auto& command : MAIN_WINDOW_COMMANDS) {
    std::vector<CommandGrant> records;
    // For plugin:app|version the loop runs with i = 0 and 1, so resolve_access returns two records
    // to the local page in main; for plugin:window|close it returns one.
    for (int i = 0; i < command.records; ++i) {
      // Each record compiles its own pattern.
      auto pattern = GlobPattern::compile(MAIN_WINDOW_LABEL);
      // The label is the same for each row, so one that does not compile fails on the first row,
      // and no partial map is returned.
      if (!pattern) return tl::unexpected(pattern.error());
      CommandGrant record;
      // Local makes the record refuse remote pages, and url_pattern can stay empty because matches
      // reads it just for remote grants.
      record.origin.kind = ExecutionOrigin::Kind::Local;
      // The move gives the pattern away, hence a compile inside the loop. webview_patterns is left
      // empty, so of the caller's two labels just the window's can admit it.
      record.window_patterns.push_back(std::move(*pattern));
      records.push_back(std::move(record));
    }
    // A repeated name would replace the earlier records instead of adding to them, losing part of
    // the count.
    grants.insert_or_assign(std::string(command.name), std::move(records));
  }
  return grants;
}

}  // namespace qv
