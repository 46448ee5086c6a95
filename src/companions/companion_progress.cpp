#include "companions/companion_progress.h"

#include <exception>

namespace qv {

OrderedJson progress_started(std::string_view key, std::uint64_t total) {
  return OrderedJson{{"type", "started"}, {"key", key}, {"total", total}};
}

OrderedJson progress_received(std::string_view key, std::uint64_t received, std::uint64_t total) {
  return OrderedJson{{"type", "progress"}, {"key", key}, {"received", received}, {"total", total}};
}

OrderedJson progress_verifying(std::string_view key) {
  return OrderedJson{{"type", "verifying"}, {"key", key}};
}

OrderedJson progress_ready(std::string_view key) {
  return OrderedJson{{"type", "ready"}, {"key", key}};
}

void ProgressEvents::send(const OrderedJson& record) {
  if (!channel_) return;
  try {
    channel_->send(WireJson::record(record));
  } catch (const std::exception&) {
    // The page went away or the event could not be written: the download does not depend on it.
  }
}

}  // namespace qv
