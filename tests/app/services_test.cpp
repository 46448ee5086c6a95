/*
 * Checks that Services builds an updater from the configuration and the executable's folder, and
 * builds none when the paths name no folder.
 */
#include "app/services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/app_config.h"
#include "shell/updater/updater.h"

namespace qv {
namespace {

// The program's updater reads the compiled-in feed and key and updates the executable's folder.
TEST(UpdaterService, ComesFromTheConfigurationAndTheExecutablesFolder) {
  AppPaths paths;
  paths.executable_dir = "/opt/Quorvane";
  Services services(paths);
  ASSERT_NE(services.app().updater, nullptr);
  const UpdaterOptions& options = services.app().updater->options();
  EXPECT_EQ(options.endpoints, std::vector<std::string>{update_endpoint()});
  EXPECT_EQ(options.pubkey, updater_pubkey());
  // Written out as a literal, so it has to change together with the program's version.
  EXPECT_EQ(options.current_version, "5.10.1");
  EXPECT_EQ(options.program_dir, "/opt/Quorvane");
  // The paths above give only the folder, not this file name.
  EXPECT_EQ(options.program_file, "/opt/Quorvane/app_tests");
  EXPECT_FALSE(options.trust.test_ca_file);

  Services without_folder{AppPaths{}};
  EXPECT_EQ(without_folder.app().updater, nullptr);
}

}  // namespace
}  // namespace qv
