// The built-in tray and web-view facilities: the per-command rule without exception.

#include "config/permissions/manifest_building.h"

namespace qv::permissions {

// The default set opens all twelve commands, so creating, changing and removing a tray icon needs
// no further permission once `core:tray:default` is granted.
PermissionManifest core_tray_manifest() {
  PermissionManifest manifest;
  // The three icon commands have separate permissions. Granting `allow-set-icon` alone does not
  // open `set_icon_as_template` or `set_icon_with_as_template`.
  add_per_command_permissions(manifest, {
                                            "get_by_id",
                                            "new",
                                            "remove_by_id",
                                            "set_icon",
                                            "set_icon_as_template",
                                            "set_icon_with_as_template",
                                            "set_menu",
                                            "set_show_menu_on_left_click",
                                            "set_temp_dir_path",
                                            "set_title",
                                            "set_tooltip",
                                            "set_visible",
                                        });
  // Each entry is a command from above with hyphens for underscores and `allow-` in front. The
  // names are plain strings, so the compiler does not notice when a renamed command leaves an old
  // entry behind.
  manifest.default_set = default_set({
      "allow-new",
      "allow-get-by-id",
      "allow-remove-by-id",
      "allow-set-icon",
      "allow-set-menu",
      "allow-set-tooltip",
      "allow-set-title",
      "allow-set-visible",
      "allow-set-temp-dir-path",
      "allow-set-icon-as-template",
      "allow-set-icon-with-as-template",
      "allow-set-show-menu-on-left-click",
  });
  return manifest;
}

// Unlike the tray, only four of the eighteen commands are open by default. The other fourteen,
// such as `create_webview`, `print` and `clear_all_browsing_data`, must be granted by name.
PermissionManifest core_webview_manifest() {
  PermissionManifest manifest;
  // Getters and setters differ by prefix: `webview_size` is in the default set and
  // `set_webview_size` is not, so take care which of the pair a new default entry names.
  add_per_command_permissions(manifest, {
                                            "clear_all_browsing_data",
                                            "create_webview",
                                            "create_webview_window",
                                            "get_all_webviews",
                                            "internal_toggle_devtools",
                                            "print",
                                            "reparent",
                                            "set_webview_auto_resize",
                                            "set_webview_background_color",
                                            "set_webview_focus",
                                            "set_webview_position",
                                            "set_webview_size",
                                            "set_webview_zoom",
                                            "webview_close",
                                            "webview_hide",
                                            "webview_position",
                                            "webview_show",
                                            "webview_size",
                                        });
  // The queries and the developer tools; nothing that changes or creates a web view.
  manifest.default_set = default_set({
      "allow-get-all-webviews",
      "allow-webview-position",
      "allow-webview-size",
      "allow-internal-toggle-devtools",
  });
  // `core:default` takes in this default set too, so the same four commands open through it.
  return manifest;
}

}  // namespace qv::permissions
