// The shell's built-in facilities app, event, image, menu, path and resources: every permission
// follows the per-command rule, and each default set names only allow- permissions.

#include "config/permissions/manifest_building.h"

namespace qv::permissions {

// Eight of the fifteen commands are open by default. The other seven, among them `app_hide`,
// `set_app_theme` and `remove_data_store`, need their own permission.
PermissionManifest core_app_manifest() {
  PermissionManifest manifest;
  // Takes command names with underscores, while the sets below use permission names: `bundle_type`
  // is opened by `allow-bundle-type`. The two lists are separate, so a new command stays out of
  // the default until it is added there as well.
  add_per_command_permissions(manifest, {
                                            "app_hide",
                                            "app_show",
                                            "bundle_type",
                                            "default_window_icon",
                                            "fetch_data_store_identifiers",
                                            "identifier",
                                            "name",
                                            "register_listener",
                                            "remove_data_store",
                                            "remove_listener",
                                            "set_app_theme",
                                            "set_dock_visibility",
                                            "supports_multiple_windows",
                                            "version",
                                            "zephra_version",
                                        });
  // The `core` default set includes this one through `core:app:default`, so an entry added here
  // also widens what `core:default` opens.
  manifest.default_set = default_set({
      "allow-version",
      "allow-name",
      "allow-zephra-version",
      "allow-identifier",
      "allow-bundle-type",
      "allow-register-listener",
      "allow-remove-listener",
      "allow-supports-multiple-windows",
  });
  return manifest;
}

// All four commands are in the default set, both sending and listening.
PermissionManifest core_event_manifest() {
  PermissionManifest manifest;
  // `emit` and `emit_to` are separate commands with separate permissions, so a configuration can
  // grant one without the other.
  add_per_command_permissions(manifest, {"emit", "emit_to", "listen", "unlisten"});
  manifest.default_set =
      default_set({"allow-listen", "allow-unlisten", "allow-emit", "allow-emit-to"});
  return manifest;
}

// All five commands are open by default, including `from_path`, which has a permission apart from
// `from_bytes`.
PermissionManifest core_image_manifest() {
  PermissionManifest manifest;
  add_per_command_permissions(manifest, {"from_bytes", "from_path", "new", "rgba", "size"});
  manifest.default_set =
      default_set({"allow-new", "allow-from-bytes", "allow-from-path", "allow-rgba", "allow-size"});
  return manifest;
}

// The default set covers all 22 commands, those that change a menu as well as those that read it.
// A command added to the first list alone would break that match, and callers holding only the
// default would not get it.
PermissionManifest core_menu_manifest() {
  PermissionManifest manifest;
  // Names such as `new`, `get` and `text` also occur in other facilities or could; the catalogue
  // key `core:menu` keeps `allow-new` here apart from the one in `core:image`.
  add_per_command_permissions(manifest, {
                                            "append",
                                            "create_default",
                                            "get",
                                            "insert",
                                            "is_checked",
                                            "is_enabled",
                                            "items",
                                            "new",
                                            "popup",
                                            "prepend",
                                            "remove",
                                            "remove_at",
                                            "set_accelerator",
                                            "set_as_app_menu",
                                            "set_as_help_menu_for_nsapp",
                                            "set_as_window_menu",
                                            "set_as_windows_menu_for_nsapp",
                                            "set_checked",
                                            "set_enabled",
                                            "set_icon",
                                            "set_text",
                                            "text",
                                        });
  // The order differs from the command list above, so compare the two by name and not by position.
  // The `nsapp` commands are listed without any platform condition.
  manifest.default_set = default_set({
      "allow-new",
      "allow-append",
      "allow-prepend",
      "allow-insert",
      "allow-remove",
      "allow-remove-at",
      "allow-items",
      "allow-get",
      "allow-popup",
      "allow-create-default",
      "allow-set-as-app-menu",
      "allow-set-as-window-menu",
      "allow-text",
      "allow-set-text",
      "allow-is-enabled",
      "allow-set-enabled",
      "allow-set-accelerator",
      "allow-set-as-windows-menu-for-nsapp",
      "allow-set-as-help-menu-for-nsapp",
      "allow-is-checked",
      "allow-set-checked",
      "allow-set-icon",
  });
  return manifest;
}

// All eight commands are open by default.
PermissionManifest core_path_manifest() {
  PermissionManifest manifest;
  // `resolve` and `resolve_directory` are two commands; `allow-resolve` is no prefix rule that
  // would cover both, which is why the default set names each.
  add_per_command_permissions(manifest, {"basename", "dirname", "extname", "is_absolute", "join",
                                         "normalize", "resolve", "resolve_directory"});
  manifest.default_set = default_set({
      "allow-resolve-directory",
      "allow-resolve",
      "allow-normalize",
      "allow-join",
      "allow-dirname",
      "allow-extname",
      "allow-basename",
      "allow-is-absolute",
  });
  return manifest;
}

// The smallest of these manifests: one command, which the default set opens.
PermissionManifest core_resources_manifest() {
  PermissionManifest manifest;
  add_per_command_permissions(manifest, {"close"});
  manifest.default_set = default_set({"allow-close"});
  return manifest;
}

}  // namespace qv::permissions
