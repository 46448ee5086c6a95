#pragma once
// The only mutable state the commands share: two busy flags, each held by one kind of long run.

#include <atomic>

#include "dispatch/error_value.h"

namespace qv {

inline constexpr char BUSY_TEXT[] = "Já existe uma importação em andamento nesta janela.";

struct AppState {
  std::atomic<bool> import_flag{false};  // import_references
  std::atomic<bool> brain_flag{false};   // provision_brain and update_brain together
};

// Holds a taken flag and clears it with a plain store when it goes out of scope, on every way out.
class BusyGuard {
 public:
  // Compare-and-swap from clear to set; a flag that is already set is left untouched.
  static CommandResult<BusyGuard> take(std::atomic<bool>& flag);

  BusyGuard(BusyGuard&& other) noexcept : flag_(other.flag_) { other.flag_ = nullptr; }
  BusyGuard& operator=(BusyGuard&&) = delete;
  BusyGuard(const BusyGuard&) = delete;
  ~BusyGuard() {
    if (flag_ != nullptr) flag_->store(false, std::memory_order_seq_cst);
  }

 private:
  explicit BusyGuard(std::atomic<bool>& flag) : flag_(&flag) {}
  std::atomic<bool>* flag_;
};

}  // namespace qv
