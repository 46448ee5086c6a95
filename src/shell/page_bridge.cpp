/*
 * Turns script messages from the relay into routed calls, and their answers into scripts run in
 * the relay's world. receive() stamps a call with the page number current on arrival; its
 * responder and channels post under that number, and flush() later passes on only what still
 * matches. Responders and channels share ownership of the queue, so they may outlive the
 * PageBridge, whose destructor cuts the queue off from the view. install() has to come before the
 * first load, because the scripts go in at document start.
 */
#include "shell/page_bridge.h"

#include <webkit2/webkit2.h>

#include "shell/asset_serving.h"
#include "shell/bridge_protocol.h"
#include "shell/injected_scripts.h"
#include "shell/webkit_release.h"

namespace qv {

namespace {

// A named script world shares the page's DOM but has its own JavaScript globals, so page code
// cannot read or replace the relay's variables.
constexpr char kWorld[] = "quorvane";
// The constructor repeats this text as the detail of its script-message-received signal; if the
// two differ, no call arrives.
constexpr char kHandler[] = "quorvane";

class BridgeResponder : public CallResponder {
 public:
  BridgeResponder(std::shared_ptr<DeliveryQueue> queue, std::uint64_t page, std::uint64_t id)
      : queue_(std::move(queue)), page_(page), id_(id) {}
  void resolve(const WireJson& value) override { answer(true, value); }
  void reject(const WireJson& value) override { answer(false, value); }

 private:
  void answer(bool ok, const WireJson& value) {
    if (answered_.exchange(true)) return;  // one answer per call id
    queue_->post(page_, answer_message(id_, ok, value));
  }
  std::shared_ptr<DeliveryQueue> queue_;
  std::uint64_t page_;
  std::uint64_t id_;
  // Atomic so that when two threads answer at once, exchange() shows false to just one of them and
  // the other posts nothing.
  std::atomic<bool> answered_{false};
};

class BridgeChannel : public EventChannel {
 public:
  BridgeChannel(std::shared_ptr<DeliveryQueue> queue, std::uint64_t page, std::uint64_t id)
      : queue_(std::move(queue)), page_(page), id_(id) {}
  void send(const WireJson& message) override {
    queue_->post(page_, channel_message(id_, message));
  }

 private:
  std::shared_ptr<DeliveryQueue> queue_;
  std::uint64_t page_;
  std::uint64_t id_;
};

bool own_origin(WebKitWebView* view) {
  const char* uri = webkit_web_view_get_uri(view);
  if (uri == nullptr) return false;
  const std::string origin = asset_origin();
  const std::string_view address(uri);
  return address.starts_with(origin) &&
         (address.size() == origin.size() || address[origin.size()] == '/');
}

}  // namespace

void DeliveryQueue::post(std::uint64_t page, std::string message) {
  {
    std::lock_guard lock(mutex_);
    if (view_ == nullptr) return;
    pending_.emplace_back(page, std::move(message));
    // The idle source already waiting will take this message along, so a second one is not needed.
    if (scheduled_) return;
    scheduled_ = true;
  }
  // One hand-over drains everything queued by then, so the order of posting is kept. An idle
  // source, not g_main_context_invoke: that runs the function on the calling thread whenever no
  // loop owns the context (at shut-down), which would touch the web view from a worker.
  auto* self = new std::shared_ptr<DeliveryQueue>(shared_from_this());
  // The source owns a shared_ptr on the heap, which keeps the queue alive until the callback has
  // run even if the PageBridge goes first; the destroy function then frees it.
  g_idle_add_full(
      G_PRIORITY_DEFAULT,
      [](gpointer data) -> gboolean {
        (*static_cast<std::shared_ptr<DeliveryQueue>*>(data))->flush();
        return G_SOURCE_REMOVE;
      },
      self, [](gpointer data) { delete static_cast<std::shared_ptr<DeliveryQueue>*>(data); });
}

void DeliveryQueue::flush() {
  std::vector<std::pair<std::uint64_t, std::string>> batch;
  WebKitWebView* view;
  {
    std::lock_guard lock(mutex_);
    batch.swap(pending_);
    // Reset under the same lock as the swap: a message posted earlier is in this batch, and one
    // posted later schedules a new flush, so none is left waiting.
    scheduled_ = false;
    view = view_;
  }
  if (view == nullptr) return;
  // The page number changes only on this main thread, so it stays valid for the whole loop below.
  const std::uint64_t current = page_.load();
  std::vector<std::string> messages;
  // If a call came in on page 1 and a reload has since made the number 2, its answer is dropped
  // here.
  for (auto& [page, message] : batch)
    if (page == current) messages.push_back(std::move(message));
  if (messages.empty()) return;
  const std::string script = delivery_script(messages);
  webkit_web_view_evaluate_javascript(view, script.c_str(), static_cast<gssize>(script.size()),
                                      kWorld, nullptr, nullptr, nullptr, nullptr);
}

// A flush that is already scheduled still runs, finds no view and returns. Both run on the main
// thread, so the view cannot be detached between flush() copying the pointer and using it.
void DeliveryQueue::detach() {
  std::lock_guard lock(mutex_);
  view_ = nullptr;
  pending_.clear();
}

void PageBridge::install(WebKitUserContentManager* content) {
  const std::string origin = asset_origin() + "/*";
  // WebKit reads this list up to the null entry; on addresses that do not match, neither script is
  // injected.
  const char* allowed[] = {origin.c_str(), nullptr};
  const std::string page_script(bridge_page_script());
  const std::string relay_script(bridge_relay_script());
  const GPtr<WebKitUserScript> bridge(
      webkit_user_script_new(page_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allowed, nullptr));
  const GPtr<WebKitUserScript> relay(webkit_user_script_new_for_world(
      relay_script.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
      WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kWorld, allowed, nullptr));
  webkit_user_content_manager_add_script(content, bridge.get());
  webkit_user_content_manager_add_script(content, relay.get());
  // The handler lives in the relay's world only: page scripts, and frames the relay is not
  // injected into, cannot reach it.
  webkit_user_content_manager_register_script_message_handler_in_world(content, kHandler, kWorld);
}

PageBridge::PageBridge(WebKitWebView* view, CommandRouter& router, std::string window_label)
    : view_(view),
      router_(router),
      window_label_(std::move(window_label)),
      queue_(std::make_shared<DeliveryQueue>(view)) {
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view);
  message_handler_ = g_signal_connect(
      content, "script-message-received::quorvane",
      G_CALLBACK(+[](WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self) {
        JSCValue* value = webkit_javascript_result_get_js_value(result);
        if (!jsc_value_is_string(value)) return;
        // jsc_value_to_string returns a newly allocated string, which GPtr frees after receive()
        // has copied it.
        GPtr<char> text(jsc_value_to_string(value));
        static_cast<PageBridge*>(self)->receive(text.get());
      }),
      this);
  load_handler_ = g_signal_connect(
      view, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer self) {
        // Committed is the point where the new document replaces the old one. Counting when a load
        // starts would drop answers for a page that is still showing.
        if (event == WEBKIT_LOAD_COMMITTED) static_cast<PageBridge*>(self)->queue_->next_page();
      }),
      this);
}

PageBridge::~PageBridge() {
  queue_->detach();
  WebKitUserContentManager* content = webkit_web_view_get_user_content_manager(view_);
  // run_shell destroys the window before the bridge, and disposing the view removes its handlers;
  // disconnecting an id that is already gone would make GLib warn.
  if (content != nullptr && g_signal_handler_is_connected(content, message_handler_))
    g_signal_handler_disconnect(content, message_handler_);
  if (g_signal_handler_is_connected(view_, load_handler_))
    g_signal_handler_disconnect(view_, load_handler_);
}

void PageBridge::receive(const std::string& text) {
  auto message = parse_bridge_call(text);
  if (!message) return;  // not from our bridge: it has no call id to answer
  // Read once, on arrival: read at answering time instead, a slow answer would count as belonging
  // to the page that replaced its caller.
  const std::uint64_t page = queue_->page();
  if (message->refusal) {
    // A refused call still has an id, so the page gets a rejection and the router never sees the
    // call.
    BridgeResponder(queue_, page, message->id).reject(*message->refusal);
    return;
  }
  Call call;
  call.name = std::move(message->cmd);
  call.args = std::move(message->args);
  call.responder = std::make_unique<BridgeResponder>(queue_, page, message->id);
  // Captures the queue rather than this, so a command may open a channel after the bridge is gone.
  // A value that is no channel reference gives null.
  call.open_channel = [queue = queue_, page](const Json& value) -> std::shared_ptr<EventChannel> {
    auto id = channel_reference(value);
    if (!id) return nullptr;
    return std::make_shared<BridgeChannel>(queue, page, *id);
  };
  // The address comes from the view, not from the message, so the page cannot claim another origin
  // for itself.
  const char* uri = webkit_web_view_get_uri(view_);
  router_.route(std::move(call),
                Caller{window_label_, window_label_, own_origin(view_), uri != nullptr ? uri : ""});
}

}  // namespace qv
