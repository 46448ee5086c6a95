// The capability of window main is stored resolved; resolving the permissions it names against the
// catalogue must give back exactly the stored table.

#include <gtest/gtest.h>

#include <map>

#include "config/capability.h"
#include "permission_resolution.h"

namespace qv {
namespace {

TEST(CapabilityResolution, SourcePermissionsReproduceTheStoredGrants) {
  const PermissionCatalogue catalogue = build_permission_catalogue();
  // One grant record for each command a permission allows.
  std::map<std::string, std::size_t> resolved;
  for (const auto permission : MAIN_CAPABILITY_PERMISSIONS) {
    SCOPED_TRACE(permission);
    auto resolution = testing::resolve_permission(catalogue, permission);
    ASSERT_TRUE(resolution.has_value()) << resolution.error();
    EXPECT_TRUE(resolution->denied.empty());
    EXPECT_TRUE(resolution->allowed_scopes.empty());
    EXPECT_TRUE(resolution->not_commands.empty());
    for (const auto& command : resolution->allowed) ++resolved[command];
  }

  auto grants = build_capability_grants();
  ASSERT_TRUE(grants.has_value());
  std::map<std::string, std::size_t> stored;
  for (const auto& [command, records] : *grants) stored[command] = records.size();
  EXPECT_EQ(resolved, stored);

  auto core_default = testing::resolve_permission(catalogue, "core:default");
  ASSERT_TRUE(core_default.has_value());
  EXPECT_EQ(core_default->allowed.size(), 92u);
}

}  // namespace
}  // namespace qv
