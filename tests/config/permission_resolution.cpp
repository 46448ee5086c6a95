/*
 * Flattens one identifier of the catalogue into a single Resolution by a depth-first walk.
 * resolve_permission splits the identifier and starts expand, which calls itself for the members
 * of a set and, on reaching a single permission, appends that permission's commands and scopes to
 * the Resolution handed down by reference. Command names are checked for duplicates on insertion,
 * so each list keeps the order of first appearance. The first error ends the walk, and the partly
 * filled result is dropped.
 */
#include "permission_resolution.h"

#include <fmt/format.h>

#include <algorithm>

namespace qv::testing {

namespace {

void add_once(std::vector<std::string>& list, std::string value) {
  if (std::find(list.begin(), list.end(), value) == list.end()) list.push_back(std::move(value));
}

std::string page_name(std::string_view ns, std::string_view command) {
  // Only a leading "core:" is cut: "core:app" with "version" gives "plugin:app|version", while
  // "fs" stays "fs".
  const std::string_view facility = ns.starts_with("core:") ? ns.substr(5) : ns;
  return fmt::format("plugin:{}|{}", facility, command);
}

// A command of the namespace is one its deny- permission of the rule denies: those follow the
// rule without exception in every namespace.
bool is_command(const PermissionManifest& manifest, const std::string& command) {
  std::string kebab = command;
  std::replace(kebab.begin(), kebab.end(), '_', '-');
  auto deny = manifest.permissions.find("deny-" + kebab);
  // The comparison is exact: for write_file, "deny-write-file" must exist and deny write_file
  // alone. A permission of that name denying two commands does not count.
  return deny != manifest.permissions.end() &&
         deny->second.denied_commands == std::vector<std::string>{command};
}

tl::expected<void, std::string> expand(const PermissionCatalogue& catalogue, std::string_view ns,
                                       std::string_view local, Resolution& out, int depth) {
  // The walk starts at depth 0, so nine levels pass. Without the limit, a set that contains itself
  // would recurse without end.
  if (depth > 8) return tl::unexpected(fmt::format("{}:{} nests too deeply", ns, local));
  auto manifest_it = catalogue.find(ns);
  if (manifest_it == catalogue.end()) return tl::unexpected(fmt::format("no namespace {}", ns));
  const PermissionManifest& manifest = manifest_it->second;

  const PermissionSet* set = nullptr;
  // A set hides a permission of the same name. When "default" has no default set, the lookup falls
  // through to the permissions below.
  if (local == "default") {
    if (manifest.default_set) set = &*manifest.default_set;
  } else if (auto found = manifest.permission_sets.find(local);
             found != manifest.permission_sets.end()) {
    set = &found->second;
  }
  if (set != nullptr) {
    for (const auto& member : set->members) {
      // Members of the core default set are full identifiers; all others are local.
      const auto colon = member.rfind(':');
      // Splitting at the last colon turns "core:app:default" into "core:app" and "default".
      auto ok = colon == std::string::npos
                    ? expand(catalogue, ns, member, out, depth + 1)
                    : expand(catalogue, std::string_view(member).substr(0, colon),
                             std::string_view(member).substr(colon + 1), out, depth + 1);
      if (!ok) return ok;
    }
    return {};
  }

  auto permission_it = manifest.permissions.find(local);
  if (permission_it == manifest.permissions.end()) {
    return tl::unexpected(fmt::format("no permission {}:{}", ns, local));
  }
  const Permission& permission = permission_it->second;
  for (const auto& command : permission.allowed_commands) {
    add_once(is_command(manifest, command) ? out.allowed : out.not_commands,
             page_name(ns, command));
  }
  for (const auto& command : permission.denied_commands)
    add_once(out.denied, page_name(ns, command));
  // Scopes are not checked for duplicates: a permission reached through two sets adds its scopes
  // twice.
  if (permission.allowed_scopes) {
    for (const auto& scope : *permission.allowed_scopes) out.allowed_scopes.push_back(scope);
  }
  return {};
}

}  // namespace

tl::expected<Resolution, std::string> resolve_permission(const PermissionCatalogue& catalogue,
                                                         std::string_view full_identifier) {
  const auto colon = full_identifier.rfind(':');
  if (colon == std::string_view::npos) {
    return tl::unexpected(fmt::format("{} is not a full identifier", full_identifier));
  }
  Resolution out;
  auto ok = expand(catalogue, full_identifier.substr(0, colon), full_identifier.substr(colon + 1),
                   out, 0);
  if (!ok) return tl::unexpected(ok.error());
  return out;
}

}  // namespace qv::testing
