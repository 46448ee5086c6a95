#include "config/permissions/permission_catalogue.h"

#include <gtest/gtest.h>

#include <set>

namespace qv {
namespace {

TEST(OrderedTextMap, BytewiseWithTheShorterKeyFirst) {
  OrderedTextMap<int> map;
  for (const char* key : {"dialog", "core:window", "core:app", "core", "\xC3\xA9", "z", "Z"})
    map[key] = 0;
  std::vector<std::string> keys;
  for (const auto& [key, value] : map) keys.push_back(key);
  // Bytes above 0x7F sort after every ASCII byte.
  const std::vector<std::string> expected = {"Z",      "core", "core:app", "core:window",
                                             "dialog", "z",    "\xC3\xA9"};
  EXPECT_EQ(keys, expected);
}

TEST(PermissionCatalogue, CoreNamespace) {
  const PermissionCatalogue catalogue = build_permission_catalogue();
  ASSERT_TRUE(catalogue.contains("core"));
  const PermissionManifest& core = catalogue.at("core");
  EXPECT_TRUE(core.permissions.empty());
  EXPECT_TRUE(core.permission_sets.empty());
  EXPECT_FALSE(core.global_scope_schema.has_value());
  ASSERT_TRUE(core.default_set.has_value());
  EXPECT_EQ(core.default_set->identifier, "default");
  EXPECT_EQ(core.default_set->description, "");
  const std::vector<std::string> members = {
      "core:path:default",      "core:event:default", "core:window:default",
      "core:webview:default",   "core:app:default",   "core:image:default",
      "core:resources:default", "core:menu:default",  "core:tray:default",
  };
  EXPECT_EQ(core.default_set->members, members);
}

// What holds for every manifest of the catalogue, whatever its content.
TEST(PermissionCatalogue, EveryManifestKeepsTheModelsRules) {
  const PermissionCatalogue catalogue = build_permission_catalogue();
  for (const auto& [name, manifest] : catalogue) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(manifest.default_set.has_value());
    EXPECT_EQ(manifest.default_set->identifier, "default");
    EXPECT_EQ(manifest.default_set->description, "");
    EXPECT_FALSE(manifest.default_set->members.empty());
    EXPECT_FALSE(manifest.global_scope_schema.has_value());
    for (const auto& [key, permission] : manifest.permissions) {
      EXPECT_EQ(key, permission.identifier);
      EXPECT_NE(key, "default");
      EXPECT_FALSE(manifest.permission_sets.contains(key)) << key;
      EXPECT_FALSE(permission.version || permission.description || permission.denied_scopes ||
                   permission.platforms)
          << key;
    }
    for (const auto& [key, set] : manifest.permission_sets) {
      EXPECT_EQ(key, set.identifier);
      EXPECT_NE(key, "default");
      EXPECT_EQ(set.description, "");
      EXPECT_FALSE(set.members.empty());
    }
    for (const auto& member : manifest.default_set->members) {
      if (name == "core") {
        // Full identifiers of other namespaces' default sets.
        ASSERT_TRUE(member.ends_with(":default")) << member;
        continue;
      }
      EXPECT_TRUE(manifest.permissions.contains(member) ||
                  manifest.permission_sets.contains(member))
          << member;
    }
  }
}

}  // namespace
}  // namespace qv
