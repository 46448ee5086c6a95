/*
 * Checks plan_session_bus with a table: each row gives the facts of a session and the three
 * decisions that must follow. Either a non-empty address or a bus in the runtime folder counts as
 * a bus.
 */
#include "shell/session_bus.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(SessionBusPlan, RunsWithoutABusRatherThanStartingOneAndAsksOnlyABusForTheBridge) {
  struct Case {
    const char* name;
    SessionBusFacts facts;
    bool without_bus;
    bool without_bridge;
    bool ask;
  };
  // The user's own choice about the bridge settles that part: the plan then neither switches the
  // bridge off nor asks about it. Without a bus and with a choice, the row expects true, false,
  // false.
  const Case cases[] = {
      {"no address, no runtime bus", {std::nullopt, false, false}, true, true, false},
      {"an empty address is none", {std::string_view(""), false, false}, true, true, false},
      {"an address",
       {std::string_view("unix:path=/run/user/1/bus"), false, false},
       false,
       false,
       true},
      {"the runtime folder's bus without an address",
       {std::nullopt, true, false},
       false,
       false,
       true},
      {"no bus, the user chose for the bridge", {std::nullopt, false, true}, true, false, false},
      {"a bus, the user chose for the bridge",
       {std::string_view("unix:abstract=x"), false, true},
       false,
       false,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const SessionBusPlan plan = plan_session_bus(c.facts);
    EXPECT_EQ(plan.run_without_bus, c.without_bus);
    EXPECT_EQ(plan.without_accessibility_bridge, c.without_bridge);
    EXPECT_EQ(plan.ask_for_accessibility_bus, c.ask);
  }
}

}  // namespace
}  // namespace qv
