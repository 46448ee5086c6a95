#pragma once
// The native end of the page's bridge: injects the bridge and its relay into the top frame of the
// program's origin, receives calls from the relay's message handler, routes them, and delivers
// answers and channel messages back in the order they were sent. Answers may come from any
// thread; they reach the web view on the main thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "shell/command_router.h"

typedef struct _WebKitWebView WebKitWebView;
typedef struct _WebKitUserContentManager WebKitUserContentManager;

namespace qv {

// Messages for the page, queued from any thread and handed over on the main thread. Messages of
// an earlier page (before a reload) are dropped: their call ids mean nothing to the new page.
class DeliveryQueue : public std::enable_shared_from_this<DeliveryQueue> {
 public:
  explicit DeliveryQueue(WebKitWebView* view) : view_(view) {}

  void post(std::uint64_t page, std::string message);
  std::uint64_t page() const { return page_.load(); }
  void next_page() { page_.fetch_add(1); }
  // The web view is going away: later messages are dropped.
  void detach();

 private:
  void flush();

  std::mutex mutex_;
  WebKitWebView* view_;
  std::vector<std::pair<std::uint64_t, std::string>> pending_;
  bool scheduled_ = false;
  std::atomic<std::uint64_t> page_{0};
};

class PageBridge {
 public:
  PageBridge(WebKitWebView* view, CommandRouter& router, std::string window_label);
  ~PageBridge();
  PageBridge(const PageBridge&) = delete;
  PageBridge& operator=(const PageBridge&) = delete;

  // Adds the injected scripts and the message handler; before the first load.
  static void install(WebKitUserContentManager* content);

 private:
  void receive(const std::string& text);

  WebKitWebView* view_;
  CommandRouter& router_;
  std::string window_label_;
  std::shared_ptr<DeliveryQueue> queue_;
  unsigned long message_handler_ = 0;
  unsigned long load_handler_ = 0;
};

}  // namespace qv
