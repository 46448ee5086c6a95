#pragma once
// Shared steps of the namespace units: the per-command rule and insertion under a copy of the
// identifier.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "config/permissions/permission_catalogue.h"

namespace qv::permissions {

// "set_as_app_menu" -> "set-as-app-menu"
std::string kebab_case(std::string_view command);

// An allow- permission of the rule that opens more than its own command: its stored list.
struct AllowException {
  std::string_view command;
  std::vector<std::string_view> allowed_commands;
};

Permission command_permission(std::string_view identifier,
                              std::initializer_list<std::string_view> allowed,
                              std::initializer_list<std::string_view> denied = {});

// The rule: for each command, `allow-<kebab>` allowing it alone (or the exception's list) and
// `deny-<kebab>` denying it alone.
void add_per_command_permissions(PermissionManifest& manifest,
                                 std::initializer_list<std::string_view> commands,
                                 const std::vector<AllowException>& allow_exceptions = {});

void insert_permission(PermissionManifest& manifest, Permission permission);
void insert_set(PermissionManifest& manifest, PermissionSet set);

PermissionSet default_set(std::initializer_list<std::string_view> members);

// The namespace units, one manifest each.
PermissionManifest core_manifest();
PermissionManifest core_app_manifest();
PermissionManifest core_event_manifest();
PermissionManifest core_image_manifest();
PermissionManifest core_menu_manifest();
PermissionManifest core_path_manifest();
PermissionManifest core_resources_manifest();
PermissionManifest core_tray_manifest();
PermissionManifest core_webview_manifest();
PermissionManifest core_window_manifest();
PermissionManifest dialog_manifest();
PermissionManifest fs_manifest();
PermissionManifest process_manifest();
PermissionManifest shell_manifest();
PermissionManifest updater_manifest();

}  // namespace qv::permissions
