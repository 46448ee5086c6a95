// The facilities the program adds to the shell: dialog, process, shell (the process runner) and
// updater. No permission carries scope values: the process runner is limited by command alone.

#include "config/permissions/manifest_building.h"

namespace qv::permissions {

PermissionManifest dialog_manifest() {
  PermissionManifest manifest;
  add_per_command_permissions(manifest, {"message", "open", "save"});
  // Ask and confirm dialogs are message dialogs: the facility has no command of their names.
  insert_permission(manifest, command_permission("allow-ask", {"message"}));
  insert_permission(manifest, command_permission("allow-confirm", {"message"}));
  insert_permission(manifest, command_permission("deny-ask", {}, {"message"}));
  insert_permission(manifest, command_permission("deny-confirm", {}, {"message"}));
  manifest.default_set = default_set({"allow-message", "allow-save", "allow-open"});
  return manifest;
}

PermissionManifest process_manifest() {
  PermissionManifest manifest;
  add_per_command_permissions(manifest, {"exit", "restart"});
  manifest.default_set = default_set({"allow-exit", "allow-restart"});
  return manifest;
}

PermissionManifest shell_manifest() {
  PermissionManifest manifest;
  add_per_command_permissions(manifest, {"execute", "kill", "open", "spawn", "stdin_write"});
  // Opening a link only; nothing that starts, feeds or stops a process.
  manifest.default_set = default_set({"allow-open"});
  return manifest;
}

PermissionManifest updater_manifest() {
  PermissionManifest manifest;
  add_per_command_permissions(manifest, {"check", "download", "download_and_install", "install"});
  manifest.default_set =
      default_set({"allow-check", "allow-download", "allow-install", "allow-download-and-install"});
  return manifest;
}

}  // namespace qv::permissions
