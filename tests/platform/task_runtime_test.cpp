/*
 * Runs tasks on real threads and checks that a TaskRuntime gives waiting tasks room, reuses idle
 * workers and reports work it cannot start. spawn takes a task and answers whether it was
 * accepted, while spawn_blocking returns a future that carries the result or the exception.
 * Promises and atomic flags hold tasks at known points, and wait_idle lets them finish before the
 * locals they refer to go away.
 */
#include "platform/task_runtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

#include "support/no_new_threads.h"

namespace qv {
namespace {

TEST(TaskRuntime, LongTasksDoNotStarveNewOnes) {
  TaskRuntime runtime;
  std::atomic<bool> release{false};
  constexpr int kLong = 64;  // more than any fixed pool would have
  // Each of these tasks keeps its thread until release is set, so the next one spawned can run
  // only on a further thread.
  for (int i = 0; i < kLong; ++i)
    ASSERT_TRUE(runtime.spawn([&] {
      while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }));
  std::promise<int> quick;
  ASSERT_TRUE(runtime.spawn([&] { quick.set_value(42); }));
  auto answer = quick.get_future();
  EXPECT_EQ(answer.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_EQ(answer.get(), 42);
  // Without this the 64 tasks would go on looping and wait_idle would never return.
  release = true;
  runtime.wait_idle();
}

TEST(TaskRuntime, BlockingPoolReturnsResultsAndExceptions) {
  TaskRuntime runtime;
  auto value = runtime.spawn_blocking([] { return std::string("lido"); });
  // The return type is spelled out because a body that only throws would otherwise be deduced as
  // void.
  auto thrown = runtime.spawn_blocking([]() -> int { throw std::runtime_error("falhou"); });
  EXPECT_EQ(value.get(), "lido");
  EXPECT_THROW(thrown.get(), std::runtime_error);
  // A task waiting for blocking work does not take that work's thread.
  std::promise<int> outer;
  ASSERT_TRUE(
      runtime.spawn([&] { outer.set_value(runtime.spawn_blocking([] { return 5; }).get()); }));
  EXPECT_EQ(outer.get_future().get(), 5);
  runtime.wait_idle();
}

TEST(TaskRuntime, IdleWorkersAreReused) {
  TaskRuntime runtime;
  std::set<std::thread::id> threads;
  std::mutex mutex;
  for (int i = 0; i < 20; ++i) {
    ASSERT_TRUE(runtime.spawn([&] {
      std::lock_guard lock(mutex);
      threads.insert(std::this_thread::get_id());
    }));
    // Lets each task finish before the next is spawned, so the 20 rounds never need two workers at
    // the same time.
    runtime.wait_idle();
  }
  EXPECT_LE(threads.size(), 2u);
}

TEST(TaskRuntime, WorkThatGetsNoThreadIsRefusedAndTheRuntimeGoesOn) {
  TaskRuntime runtime;
  ASSERT_TRUE(runtime.spawn([] {}));
  runtime.wait_idle();  // one worker now idles

  std::atomic<bool> refused_ran{false};
  std::atomic<bool> release{false};
  {
    testing::NoNewThreads no_threads;
    // The idle worker still takes a task; the next one would need a thread of its own.
    std::promise<void> holding;
    ASSERT_TRUE(runtime.spawn([&] {
      holding.set_value();
      while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }));
    // Makes sure the idle worker is really taken. Otherwise the next spawn could still find it
    // free and would not be refused.
    holding.get_future().wait();
    auto refused = runtime.spawn([&] { refused_ran = true; });
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error() == std::errc::resource_unavailable_try_again)
        << refused.error().message();

    // Blocking work that cannot start fails its future with the system's error.
    auto blocking = runtime.spawn_blocking([] { return 1; });
    // The refusal does not show at the call itself, only when get() rethrows it.
    try {
      blocking.get();
      ADD_FAILURE() << "the blocking work ran without a thread";
    } catch (const std::system_error& failure) {
      EXPECT_TRUE(failure.code() == std::errc::resource_unavailable_try_again) << failure.what();
    }
  }
  release = true;
  runtime.wait_idle();

  std::promise<int> later;
  ASSERT_TRUE(
      runtime.spawn([&] { later.set_value(runtime.spawn_blocking([] { return 7; }).get()); }));
  EXPECT_EQ(later.get_future().get(), 7);
  runtime.wait_idle();
  // Checked after the runtime has had threads again and gone idle, when a task kept for later
  // would have run.
  EXPECT_FALSE(refused_ran) << "a refused task is dropped, not run later";
}

}  // namespace
}  // namespace qv
