// The file-system facility: its 27 commands, the access groups that open several commands at once,
// the application-folder and web-view data permissions, and the default sets. Scope permissions and
// directory sets come from their own units.

#include "config/permissions/fs_directories.h"
#include "config/permissions/manifest_building.h"

namespace qv::permissions {

// Fills the manifest in layers: permissions for single commands, groups of commands, scopes that
// carry only paths, and sets that join a group with a scope. The later layers refer to the earlier
// ones by identifier, so renaming a permission here also means changing the sets that name it,
// some of them in `add_fs_directory_sets`.
PermissionManifest fs_manifest() {
  PermissionManifest manifest;
  // The last argument lists the commands whose permission must open more than the command itself.
  // `allow-write-file` thus covers `write_file`, `open` and `write`, while a command without an
  // entry there, such as `mkdir`, stands alone.
  add_per_command_permissions(
      manifest,
      {
          "copy_file",
          "create",
          "exists",
          "fstat",
          "ftruncate",
          "lstat",
          "mkdir",
          "open",
          "read",
          "read_dir",
          "read_file",
          "read_text_file",
          "read_text_file_lines",
          "read_text_file_lines_next",
          "remove",
          "rename",
          "seek",
          "size",
          "start_accessing_security_scoped_resource",
          "stat",
          "stop_accessing_security_scoped_resource",
          "truncate",
          "unwatch",
          "watch",
          "write",
          "write_file",
          "write_text_file",
      },
      {
          // Reading lines needs the call that fetches the next ones.
          {"read_text_file_lines", {"read_text_file_lines", "read_text_file_lines_next"}},
          // Writing a file opens it and writes to it.
          {"write_file", {"write_file", "open", "write"}},
      });

  // The access groups: commands without a folder; the directory sets pair them with a scope.
  insert_permission(manifest, command_permission("read-all", {
                                                                 "read_dir",
                                                                 "read_file",
                                                                 "read",
                                                                 "open",
                                                                 "read_text_file",
                                                                 "read_text_file_lines",
                                                                 "read_text_file_lines_next",
                                                                 "seek",
                                                                 "stat",
                                                                 "lstat",
                                                                 "fstat",
                                                                 "exists",
                                                                 "watch",
                                                                 "unwatch",
                                                             }));
  // Looks at folders and file details without reading contents: it has neither `open` nor a
  // `read_file` command. No directory set uses this group, so it takes effect only where it is
  // named itself.
  insert_permission(
      manifest, command_permission("read-dirs", {"read_dir", "stat", "lstat", "fstat", "exists"}));
  // This is `read-all` without `read_dir`, `watch` and `unwatch`: 11 commands instead of 14. Keep
  // the two lists in step when a new command reads file contents. The directory sets use
  // `read-all`, not this group.
  insert_permission(manifest, command_permission("read-files", {
                                                                   "read_file",
                                                                   "read",
                                                                   "open",
                                                                   "read_text_file",
                                                                   "read_text_file_lines",
                                                                   "read_text_file_lines_next",
                                                                   "seek",
                                                                   "stat",
                                                                   "lstat",
                                                                   "fstat",
                                                                   "exists",
                                                               }));
  // Equals `read-dirs` plus `size`. The `-meta` and `-meta-recursive` sets of every directory name
  // take their commands from here, so one more command would open in 50 sets. `size` is not in
  // `read-all`, so a `-read` set does not include it.
  insert_permission(manifest, command_permission("read-meta", {"read_dir", "stat", "lstat", "fstat",
                                                               "exists", "size"}));
  // Serves the `-write` and `-write-recursive` sets, again 50 in number. The identifier must stay
  // equal to the string in the table of set kinds, since the two are linked by text alone.
  insert_permission(manifest, command_permission("write-all", {
                                                                  "mkdir",
                                                                  "create",
                                                                  "copy_file",
                                                                  "remove",
                                                                  "rename",
                                                                  "truncate",
                                                                  "ftruncate",
                                                                  "write",
                                                                  "write_file",
                                                                  "write_text_file",
                                                              }));
  // The same list as `write-all` without `mkdir`: files can be created, changed and removed, but
  // no folder made. `remove` and `rename` belong to both groups.
  insert_permission(manifest, command_permission("write-files", {
                                                                    "create",
                                                                    "copy_file",
                                                                    "remove",
                                                                    "rename",
                                                                    "truncate",
                                                                    "ftruncate",
                                                                    "write",
                                                                    "write_file",
                                                                    "write_text_file",
                                                                }));

  // The application-folder permissions. Each list ends with the identifier of a scope permission
  // where a command belongs; kept as given, it forms a command name no facility has, so it grants
  // nothing.
  insert_permission(manifest,
                    command_permission("create-app-specific-dirs", {"mkdir", "scope-app-index"}));
  // Opens six commands. `read_text_file_lines_next` is listed by hand, because the extra commands
  // given above for `read_text_file_lines` apply to its own permission and not to lists written
  // here.
  insert_permission(manifest, command_permission("read-app-specific-dirs-recursive",
                                                 {
                                                     "read_dir",
                                                     "read_file",
                                                     "read_text_file",
                                                     "read_text_file_lines",
                                                     "read_text_file_lines_next",
                                                     "exists",
                                                     "scope-app-recursive",
                                                 }));

  // Hold nothing on any platform.
  insert_permission(manifest, command_permission("deny-webview-data-linux", {}));
  // A separate identifier from the Linux one, as `deny-default` below names both.
  insert_permission(manifest, command_permission("deny-webview-data-windows", {}));

  // Adds `scope` and three permissions for each directory name. `app` stands for five folders, so
  // `scope-app-index` holds five paths and `scope-app` ten: each folder and its entries.
  add_fs_scope_permissions(manifest);
  // Builds sets from names defined above, for example `allow-video-read` from `read-all` and
  // `scope-video`. A set carries no commands or paths of its own, so a change to either member
  // reaches it.
  add_fs_directory_sets(manifest);

  PermissionSet deny_default;
  deny_default.identifier = "deny-default";
  // Members of the same manifest go without a prefix, unlike the `core:` names in the `core`
  // default set.
  deny_default.members = {"deny-webview-data-linux", "deny-webview-data-windows"};
  insert_set(manifest, std::move(deny_default));

  // Mixes two permissions with a set, `deny-default`, so the default contains a nested set. Of the
  // commands that change files or folders, only `mkdir` comes with it; writing, renaming and
  // removing need a further grant.
  manifest.default_set =
      default_set({"create-app-specific-dirs", "read-app-specific-dirs-recursive", "deny-default"});
  return manifest;
}

}  // namespace qv::permissions
