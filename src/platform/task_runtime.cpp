#include "platform/task_runtime.h"

#include <pthread.h>

#include <chrono>
#include <thread>

namespace qv {

struct ElasticPool::Shared {
  const char* name;
  std::mutex mutex;
  std::condition_variable work_ready;
  std::condition_variable became_idle;
  std::deque<std::function<void()>> queue;
  std::size_t idle = 0;
  std::size_t running = 0;
  bool stopping = false;
};

namespace {

constexpr auto kIdleLifetime = std::chrono::seconds(30);

void worker_loop(std::shared_ptr<ElasticPool::Shared> shared) {
  pthread_setname_np(pthread_self(), shared->name);
  std::unique_lock lock(shared->mutex);
  for (;;) {
    ++shared->idle;
    const bool woke = shared->work_ready.wait_for(
        lock, kIdleLifetime, [&] { return shared->stopping || !shared->queue.empty(); });
    --shared->idle;
    if (!woke || shared->queue.empty()) return;  // idled out, or stopping with nothing left
    auto job = std::move(shared->queue.front());
    shared->queue.pop_front();
    ++shared->running;
    lock.unlock();
    job();
    job = nullptr;  // release what the job captured before counting it done
    lock.lock();
    --shared->running;
    if (shared->running == 0 && shared->queue.empty()) shared->became_idle.notify_all();
  }
}

}  // namespace

ElasticPool::ElasticPool(const char* thread_name) : shared_(std::make_shared<Shared>()) {
  shared_->name = thread_name;
}

ElasticPool::~ElasticPool() {
  std::lock_guard lock(shared_->mutex);
  shared_->stopping = true;
  shared_->work_ready.notify_all();
  // Workers are detached and keep the shared block alive; a task that never ends (a chat stream
  // whose companion lingers) must not hold up the end of the process.
}

tl::expected<void, std::error_code> ElasticPool::post(std::function<void()> job) {
  std::function<void()> dropped;  // released after the lock: what it holds may post again
  std::lock_guard lock(shared_->mutex);
  shared_->queue.push_back(std::move(job));
  if (shared_->idle >= shared_->queue.size()) {
    shared_->work_ready.notify_one();
    return {};
  }
  try {
    std::thread(worker_loop, shared_).detach();
  } catch (const std::system_error& failure) {
    // Still under the lock, so the job is the last one queued and no worker has taken it.
    dropped = std::move(shared_->queue.back());
    shared_->queue.pop_back();
    return tl::unexpected(failure.code());
  }
  return {};
}

void ElasticPool::wait_idle() {
  std::unique_lock lock(shared_->mutex);
  shared_->became_idle.wait(lock, [&] { return shared_->running == 0 && shared_->queue.empty(); });
}

TaskRuntime::TaskRuntime() : workers_("qv-task"), blocking_("qv-blocking") {}

}  // namespace qv
