/*
 * Checks that a BusyGuard holds one of AppState's flags for exactly its own lifetime: a second
 * take is refused, and the flag clears at the end of the scope, also when an exception unwinds it.
 * A move hands the duty to release to the new guard.
 */
#include "dispatch/app_state.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace qv {
namespace {

TEST(BusyFlag, TakeRefuseAndRelease) {
  AppState state;
  {
    auto first = BusyGuard::take(state.brain_flag);
    ASSERT_TRUE(first.has_value());
    EXPECT_TRUE(state.brain_flag.load());

    auto second = BusyGuard::take(state.brain_flag);
    ASSERT_FALSE(second.has_value());
    EXPECT_EQ(second.error().message(), "Já existe uma importação em andamento nesta janela.");
    EXPECT_TRUE(state.brain_flag.load()) << "a refused take must not touch the flag";

    // The flags are independent: an import may run beside a Brain operation.
    auto import = BusyGuard::take(state.import_flag);
    EXPECT_TRUE(import.has_value());
  }
  EXPECT_FALSE(state.brain_flag.load());
  EXPECT_FALSE(state.import_flag.load());
  // The temporary guard takes the flag again and gives it back at the end of this statement.
  EXPECT_TRUE(BusyGuard::take(state.brain_flag).has_value());
}

TEST(BusyFlag, ReleasedWhenAnExceptionUnwinds) {
  AppState state;
  try {
    auto guard = BusyGuard::take(state.import_flag);
    ASSERT_TRUE(guard.has_value());
    throw std::runtime_error("abandoned");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(state.import_flag.load());
}

TEST(BusyFlag, MovedGuardReleasesOnce) {
  AppState state;
  auto guard = BusyGuard::take(state.import_flag);
  ASSERT_TRUE(guard.has_value());
  {
    BusyGuard moved = std::move(*guard);
    EXPECT_TRUE(state.import_flag.load());
  }
  EXPECT_FALSE(state.import_flag.load());
  auto again = BusyGuard::take(state.import_flag);
  ASSERT_TRUE(again.has_value());
  // Here again holds the flag while the assignment destroys the moved-from guard; a second release
  // would show as a cleared flag below.
  guard = tl::unexpected(error_message_value(""));  // the moved-from guard must not clear it
  EXPECT_TRUE(state.import_flag.load());
}

}  // namespace
}  // namespace qv
