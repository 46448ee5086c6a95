#pragma once
// A per-call channel from a command to the page. Messages reach the page in the order sent, each
// exactly once; sending is safe from any thread.

#include "common/json.h"

namespace qv {

class EventChannel {
 public:
  virtual ~EventChannel() = default;
  virtual void send(const WireJson& message) = 0;
};

}  // namespace qv
