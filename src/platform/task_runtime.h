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
#include <system_error>
#include <tl/expected.hpp>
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

  // Queues the job for an idle thread, or starts one for it. When no thread can be started (the
  // system is out of threads or memory for one) the job is dropped, not queued, and the system's
  // error comes back, so the caller can answer for it instead of the program ending.
  [[nodiscard]] tl::expected<void, std::error_code> post(std::function<void()> job);

  // Blocks until no job is queued or running (tests and orderly shut-down).
  void wait_idle();

  struct Shared;

 private:
  std::shared_ptr<Shared> shared_;
};

class TaskRuntime {
 public:
  TaskRuntime();

  // One asynchronous command call; fails as ElasticPool::post does, and the task then never runs.
  [[nodiscard]] tl::expected<void, std::error_code> spawn(std::function<void()> task) {
    return workers_.post(std::move(task));
  }

  // Blocking work whose result the calling task may wait for. Work that cannot be started gives
  // a future holding the system's error, as work that failed would.
  template <typename F>
  auto spawn_blocking(F&& work) -> std::future<std::invoke_result_t<std::decay_t<F>>> {
    using R = std::invoke_result_t<std::decay_t<F>>;
    auto job = std::make_shared<std::packaged_task<R()>>(std::forward<F>(work));
    auto result = job->get_future();
    if (auto posted = blocking_.post([job] { (*job)(); }); !posted) {
      std::promise<R> failed;
      failed.set_exception(std::make_exception_ptr(std::system_error(posted.error())));
      return failed.get_future();
    }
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
