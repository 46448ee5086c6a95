#pragma once
// A value behind a mutex that remembers an exception unwinding through a holder of its lock. The
// program goes on after such a fault, so the structure may be half-updated: every later holder
// sees the mark and each operation decides what a broken structure means for it. The mark never
// clears.

#include <atomic>
#include <exception>
#include <mutex>
#include <utility>

namespace qv {

template <typename T>
class Guarded {
 public:
  // Holds the lock for its lifetime; the value is reachable only through it.
  class [[nodiscard]] Lock {
   public:
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;
    ~Lock() {
      // Set before the mutex is released, so the next holder cannot miss it.
      if (std::uncaught_exceptions() > exceptions_at_lock_)
        owner_->broken_.store(true, std::memory_order_release);
    }

    // True when an earlier holder was unwound by an exception.
    bool broken() const { return broken_at_lock_; }
    T& operator*() const { return owner_->value_; }
    T* operator->() const { return &owner_->value_; }

   private:
    friend class Guarded;
    explicit Lock(Guarded& owner)
        : owner_(&owner),
          lock_(owner.mutex_),
          exceptions_at_lock_(std::uncaught_exceptions()),
          broken_at_lock_(owner.broken_.load(std::memory_order_acquire)) {}

    Guarded* owner_;
    std::unique_lock<std::mutex> lock_;
    int exceptions_at_lock_;
    bool broken_at_lock_;
  };

  template <typename... Args>
  explicit Guarded(Args&&... args) : value_(std::forward<Args>(args)...) {}
  Guarded(const Guarded&) = delete;
  Guarded& operator=(const Guarded&) = delete;

  Lock lock() { return Lock(*this); }
  bool broken() const { return broken_.load(std::memory_order_acquire); }

 private:
  std::mutex mutex_;
  std::atomic<bool> broken_{false};
  T value_;
};

}  // namespace qv
