#pragma once
// A call as the page would make it, with its answer and channel messages recorded.

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "dispatch/call.h"

namespace qv::testing {

struct Answer {
  bool ok = false;
  Json value;
  std::string text;  // as written for the page, to check key order
};

class Recorder {
 public:
  void answer(bool ok, const WireJson& value) {
    std::lock_guard lock(mutex_);
    ++answers_;
    answer_ = Answer{ok, value.parse(), value.text()};
    changed_.notify_all();
  }
  void event(const WireJson& value) {
    std::lock_guard lock(mutex_);
    events_.push_back(value.parse());
    event_texts_.push_back(value.text());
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
  std::vector<std::string> event_texts() {
    std::lock_guard lock(mutex_);
    return event_texts_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Answer> answer_;
  std::vector<Json> events_;
  std::vector<std::string> event_texts_;
  int answers_ = 0;
};

class RecordingResponder : public CallResponder {
 public:
  explicit RecordingResponder(std::shared_ptr<Recorder> recorder)
      : recorder_(std::move(recorder)) {}
  void resolve(const WireJson& value) override { recorder_->answer(true, value); }
  void reject(const WireJson& value) override { recorder_->answer(false, value); }

 private:
  std::shared_ptr<Recorder> recorder_;
};

class RecordingChannel : public EventChannel {
 public:
  explicit RecordingChannel(std::shared_ptr<Recorder> recorder) : recorder_(std::move(recorder)) {}
  void send(const WireJson& message) override { recorder_->event(message); }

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
