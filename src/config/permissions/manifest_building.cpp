/*
 * Builds the permission entries of a namespace's manifest from plain command names.
 * add_per_command_permissions turns each command into an allow and a deny entry through kebab_case
 * and command_permission, then stores both with insert_permission. Entries and sets are stored
 * under their own identifier, and a later one with the same identifier replaces the earlier.
 */
#include "config/permissions/manifest_building.h"

namespace qv::permissions {

std::string kebab_case(std::string_view command) {
  std::string out(command);
  for (char& c : out) {
    if (c == '_') c = '-';
  }
  return out;
}

// Only the identifier is given in kebab case; the command names are copied as they stand,
// underscores included.
Permission command_permission(std::string_view identifier,
                              std::initializer_list<std::string_view> allowed,
                              std::initializer_list<std::string_view> denied) {
  Permission permission;
  permission.identifier = std::string(identifier);
  for (auto command : allowed) permission.allowed_commands.emplace_back(command);
  for (auto command : denied) permission.denied_commands.emplace_back(command);
  return permission;
}

void add_per_command_permissions(PermissionManifest& manifest,
                                 std::initializer_list<std::string_view> commands,
                                 const std::vector<AllowException>& allow_exceptions) {
  for (auto command : commands) {
    Permission allow = command_permission("allow-" + kebab_case(command), {command});
    for (const auto& exception : allow_exceptions) {
      if (exception.command != command) continue;
      // Replaces the list, so the command itself stays allowed only if the exception names it too.
      // With two exceptions for one command the last one wins.
      allow.allowed_commands.assign(exception.allowed_commands.begin(),
                                    exception.allowed_commands.end());
    }
    insert_permission(manifest, std::move(allow));
    insert_permission(manifest, command_permission("deny-" + kebab_case(command), {}, {command}));
  }
}

void insert_permission(PermissionManifest& manifest, Permission permission) {
  // The key is a copy, because the permission is moved into the map and keeps its own identifier.
  std::string key = permission.identifier;
  manifest.permissions.insert_or_assign(std::move(key), std::move(permission));
}

void insert_set(PermissionManifest& manifest, PermissionSet set) {
  std::string key = set.identifier;
  manifest.permission_sets.insert_or_assign(std::move(key), std::move(set));
}

PermissionSet default_set(std::initializer_list<std::string_view> members) {
  PermissionSet set;
  set.identifier = "default";
  for (auto member : members) set.members.emplace_back(member);
  return set;
}

}  // namespace qv::permissions
