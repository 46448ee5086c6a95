#pragma once
// The permission data of the shell's 15 facility namespaces: which permissions exist, the commands
// each allows or denies, the scope values some carry, the named sets, and each namespace's default
// set. Constant data, built once with the application context and then only read.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/json.h"

namespace qv {

// Byte-wise key order, the shorter key first where one is a prefix of the other ("core" before
// "core:app"): std::string's comparison, whose character traits compare as unsigned char.
template <typename T>
using OrderedTextMap = std::map<std::string, T, std::less<>>;

enum class TargetPlatform : std::uint8_t { Windows, Linux, MacOS, Android, IOS };

struct PermissionSet {
  std::string identifier;  // local to the namespace; "default" for a default set
  std::string description;
  // Local identifiers of permissions or sets of the same namespace; in the `core` default set, the
  // full identifiers of other namespaces' default sets.
  std::vector<std::string> members;
  bool operator==(const PermissionSet&) const = default;
};

struct Permission {
  std::string identifier;  // local, lower kebab case, never "default"
  std::optional<std::uint64_t> version;
  std::optional<std::string> description;
  std::vector<std::string> allowed_commands;  // bare command names, "write_file"
  std::vector<std::string> denied_commands;
  std::optional<std::vector<Json>> allowed_scopes;
  std::optional<std::vector<Json>> denied_scopes;
  std::optional<std::vector<TargetPlatform>> platforms;
  bool operator==(const Permission&) const = default;
};

struct PermissionManifest {
  std::optional<PermissionSet> default_set;
  OrderedTextMap<Permission> permissions;
  OrderedTextMap<PermissionSet> permission_sets;
  std::optional<Json> global_scope_schema;
  bool operator==(const PermissionManifest&) const = default;
};

// Namespace ("core", "core:window", "fs") to its manifest.
using PermissionCatalogue = OrderedTextMap<PermissionManifest>;

PermissionCatalogue build_permission_catalogue();

}  // namespace qv
