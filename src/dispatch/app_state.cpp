/*
 * Settles which of two simultaneous runs gets a flag: the loser receives an error at once instead
 * of waiting.
 */
#include "dispatch/app_state.h"

namespace qv {

CommandResult<BusyGuard> BusyGuard::take(std::atomic<bool>& flag) {
  bool expected = false;
  if (!flag.compare_exchange_strong(expected, true, std::memory_order_seq_cst))
    return command_error(BUSY_TEXT);
  return BusyGuard(flag);
}

}  // namespace qv
