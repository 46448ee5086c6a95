// quorvane-desktop-fixture: the program's own start-up and shell with the shell's fixture page,
// for end-to-end tests and benchmarks. Not installed.
//
//   --automation    let WebKitWebDriver drive the window (it starts the program with this)
//   --fail-context  use a context builder that fails, as a broken build's would
#include <webkit2/webkit2.h>

#include <cstring>

#include "app/startup.h"
#include "shell/webkit_release.h"

namespace {

void failing_context_entry(std::optional<qv::AppContext>&, const qv::EmbeddedAssetSet&) {
  throw qv::ContextFailure("the fixture's context builder fails on purpose");
}

WebKitWebView* automation_view = nullptr;

WebKitWebView* hand_over_view(WebKitAutomationSession*, gpointer) { return automation_view; }

void automation_started(WebKitWebContext*, WebKitAutomationSession* session, gpointer) {
  const qv::GPtr<WebKitApplicationInfo> info(webkit_application_info_new());
  webkit_application_info_set_name(info.get(), "quorvane-desktop");
  webkit_application_info_set_version(info.get(), 5, 10, 1);
  webkit_automation_session_set_application_info(session, info.get());
  g_signal_connect(session, "create-web-view", G_CALLBACK(hand_over_view), nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  qv::StartupOptions options;
  qv::ShellTestHooks hooks;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--automation") == 0) {
      hooks.controlled_by_automation = true;
      hooks.prepare = [](WebKitWebContext* context, WebKitWebView* view) {
        automation_view = view;
        webkit_web_context_set_automation_allowed(context, TRUE);
        g_signal_connect(context, "automation-started", G_CALLBACK(automation_started), nullptr);
      };
      options.test_hooks = &hooks;
    } else if (std::strcmp(argv[i], "--fail-context") == 0) {
      options.context_entry = failing_context_entry;
    }
  }
  qv::run(options);
  return 0;
}
