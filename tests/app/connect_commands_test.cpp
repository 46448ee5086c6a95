#include "app/connect_commands.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/services.h"
#include "dispatch/dispatcher.h"

namespace qv {
namespace {

// The program answers every command of the table: the wiring leaves none unconnected.
TEST(ConnectCommands, EveryCommandOfTheTableIsConnected) {
  Services services{AppPaths{}};
  Dispatcher dispatcher(services.app());
  connect_commands(dispatcher);
  std::vector<std::string> expected;
  for (const auto& command : command_specs()) expected.emplace_back(command.name);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(dispatcher.names(), expected);
}

}  // namespace
}  // namespace qv
