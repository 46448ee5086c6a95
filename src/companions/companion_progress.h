#pragma once
// CompanionProgress: the download's events on the page's channel, each a record whose first key
// "type" names its kind.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "common/json.h"
#include "dispatch/event_channel.h"

namespace qv {

OrderedJson progress_started(std::string_view key, std::uint64_t total);
OrderedJson progress_received(std::string_view key, std::uint64_t received, std::uint64_t total);
OrderedJson progress_verifying(std::string_view key);
OrderedJson progress_ready(std::string_view key);

// Sends a download's events; without a channel nothing is sent. A download goes on when nobody
// listens any more, so a failure to deliver is ignored.
class ProgressEvents {
 public:
  ProgressEvents(std::shared_ptr<EventChannel> channel, std::string key)
      : channel_(std::move(channel)), key_(std::move(key)) {}

  void started(std::uint64_t total) { send(progress_started(key_, total)); }
  void received(std::uint64_t received, std::uint64_t total) {
    send(progress_received(key_, received, total));
  }
  void verifying() { send(progress_verifying(key_)); }
  void ready() { send(progress_ready(key_)); }

 private:
  void send(const OrderedJson& record);

  std::shared_ptr<EventChannel> channel_;
  std::string key_;
};

}  // namespace qv
