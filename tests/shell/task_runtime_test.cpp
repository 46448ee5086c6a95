/*
 * Checks that TaskRuntime starts new work while many tasks are blocked, passes results and
 * exceptions back through futures, and reuses idle workers. The tasks refer to local variables of
 * the test, so each test calls wait_idle before those go out of scope.
 */
#include "shell/task_runtime.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

namespace qv {
namespace {

TEST(TaskRuntime, LongTasksDoNotStarveNewOnes) {
  TaskRuntime runtime;
  std::atomic<bool> release{false};
  constexpr int kLong = 64;  // more than any fixed pool would have
  for (int i = 0; i < kLong; ++i)
    runtime.spawn([&] {
      while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    });
  std::promise<int> quick;
  runtime.spawn([&] { quick.set_value(42); });
  auto answer = quick.get_future();
  EXPECT_EQ(answer.wait_for(std::chrono::seconds(30)), std::future_status::ready);
  EXPECT_EQ(answer.get(), 42);
  // The long tasks spin until this is set, so wait_idle would never return without it.
  release = true;
  runtime.wait_idle();
}

TEST(TaskRuntime, BlockingPoolReturnsResultsAndExceptions) {
  TaskRuntime runtime;
  auto value = runtime.spawn_blocking([] { return std::string("lido"); });
  auto thrown = runtime.spawn_blocking([]() -> int { throw std::runtime_error("falhou"); });
  EXPECT_EQ(value.get(), "lido");
  EXPECT_THROW(thrown.get(), std::runtime_error);
  // A task waiting for blocking work does not take that work's thread.
  std::promise<int> outer;
  runtime.spawn([&] { outer.set_value(runtime.spawn_blocking([] { return 5; }).get()); });
  EXPECT_EQ(outer.get_future().get(), 5);
  runtime.wait_idle();
}

TEST(TaskRuntime, IdleWorkersAreReused) {
  TaskRuntime runtime;
  std::set<std::thread::id> threads;
  std::mutex mutex;
  for (int i = 0; i < 20; ++i) {
    runtime.spawn([&] {
      std::lock_guard lock(mutex);
      threads.insert(std::this_thread::get_id());
    });
    // Waiting after each spawn makes the tasks run one at a time. A runtime that started a worker
    // for each could leave up to twenty ids in the set.
    runtime.wait_idle();
  }
  EXPECT_LE(threads.size(), 2u);
}

}  // namespace
}  // namespace qv
