#pragma once
// Runs asynchronous commands as tasks. Commands block on children and downloads and a chat stream
// may never end, so workers grow with demand instead of forming a fixed pool that long calls could
// exhaust. Blocking work (folder scans, payload writers, unpacking) goes to a pool of its own.

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

namespace qv {

// A pool whose threads are created when no idle one is waiting and end after idling a while.
class ElasticPool {
 public:
  explicit ElasticPool(const char* thread_name);
  ~ElasticPool();
  ElasticPool(const ElasticPool&) = delete;
  ElasticPool& operator=(const ElasticPool&) = delete;

  void post(std::function<void()> job);

  // Blocks until no job is queued or running (tests and orderly shut-down).
  void wait_idle();

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

class TaskRuntime {
 public:
  TaskRuntime();

  // One asynchronous command call.
  void spawn(std::function<void()> task) { workers_.post(std::move(task)); }

  // Blocking work whose result the calling task may wait for.
  template <typename F>
  auto spawn_blocking(F&& work) -> std::future<std::invoke_result_t<std::decay_t<F>>> {
    using R = std::invoke_result_t<std::decay_t<F>>;
    auto job = std::make_shared<std::packaged_task<R()>>(std::forward<F>(work));
    auto result = job->get_future();
    blocking_.post([job] { (*job)(); });
    return result;
  }

  void wait_idle() {
    workers_.wait_idle();
    blocking_.wait_idle();
  }

 private:
  ElasticPool workers_;
  ElasticPool blocking_;
};

}  // namespace qv
