#pragma once
// One call of a program command as the shell hands it to the dispatcher.

#include <functional>
#include <memory>
#include <string>

#include "common/json.h"
#include "dispatch/event_channel.h"

namespace qv {

// Answers the page's pending call. The dispatcher uses it exactly once.
class CallResponder {
 public:
  virtual ~CallResponder() = default;
  virtual void resolve(const WireJson& value) = 0;
  virtual void reject(const WireJson& value) = 0;
};

struct Call {
  std::string name;
  Json args;  // the page's argument object
  std::unique_ptr<CallResponder> responder;
  // Turns an argument value into the channel the page created for this call; null when the value
  // names no channel of this call.
  std::function<std::shared_ptr<EventChannel>(const Json& value)> open_channel;
};

}  // namespace qv
