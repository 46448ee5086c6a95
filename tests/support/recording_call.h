#pragma once
// A call as the page would make it, with its answer and channel messages recorded.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "app/call.h"

namespace qv::testing {

struct Answer {
  bool ok = false;
  Json value;
};

class Recorder {
 public:
  void answer(bool ok, const Json& value) {
    std::lock_guard lock(mutex_);
    ++answers_;
    answer_ = Answer{ok, value};
    changed_.notify_all();
  }
  void event(const Json& value) {
    std::lock_guard lock(mutex_);
    events_.push_back(value);
  }
  // Waits for the answer; nullopt after the time-out (a hung call is a failure, not a hang).
  std::optional<Answer> wait(std::chrono::seconds limit = std::chrono::seconds(60)) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, limit, [&] { return answer_.has_value(); });
    return answer_;
  }
  int answers() {
    std::lock_guard lock(mutex_);
    return answers_;
  }
  std::vector<Json> events() {
    std::lock_guard lock(mutex_);
    return events_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Answer> answer_;
  std::vector<Json> events_;
  int answers_ = 0;
};

class RecordingResponder : public CallResponder {
 public:
  explicit RecordingResponder(std::shared_ptr<Recorder> recorder)
      : recorder_(std::move(recorder)) {}
  void resolve(const Json& value) override { recorder_->answer(true, value); }
  void reject(const Json& value) override { recorder_->answer(false, value); }

 private:
  std::shared_ptr<Recorder> recorder_;
};

class RecordingChannel : public EventChannel {
 public:
  explicit RecordingChannel(std::shared_ptr<Recorder> recorder) : recorder_(std::move(recorder)) {}
  void send(const Json& message) override { recorder_->event(message); }

 private:
  std::shared_ptr<Recorder> recorder_;
};

// Builds a call; an argument whose value is {"__channel": N} becomes a recorded channel.
inline Call make_call(const std::string& name, Json args, std::shared_ptr<Recorder> recorder) {
  Call call;
  call.name = name;
  call.args = std::move(args);
  call.responder = std::make_unique<RecordingResponder>(recorder);
  call.open_channel = [recorder](const Json& value) -> std::shared_ptr<EventChannel> {
    if (value.is_object() && value.contains("__channel"))
      return std::make_shared<RecordingChannel>(recorder);
    return nullptr;
  };
  return call;
}

inline const Json kChannel = Json{{"__channel", 1}};

}  // namespace qv::testing
