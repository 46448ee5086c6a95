// bench-shell-page-trace: the built page in a bare WebKitGTK window from the same scheme, printing
// where its start-up goes, each step in milliseconds from the process start: the window shown,
// the web view's load steps, then the page's own timing (HTML, each script, style sheet and font
// fetched, the document parsed, the first paint) read from the page once it has settled.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "config/app_config.h"
#include "platform/embedded_front_end.h"
#include "shell/asset_scheme.h"

namespace {

using Clock = std::chrono::system_clock;

const double kStartMs =
    std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count();

double since_start_ms() {
  return std::chrono::duration<double, std::milli>(Clock::now().time_since_epoch()).count() -
         kStartMs;
}

void step(const char* name) { std::printf("step %-24s %8.1f ms\n", name, since_start_ms()); }

// The page's own entries, each as "<kind> <name> <start> <end>" in milliseconds from the process
// start: the page's clock and ours are the same wall clock.
constexpr const char* kPageTiming = R"JS(
(() => {
  const shift = performance.timeOrigin - START_MS;
  const at = (t) => (t + shift).toFixed(1);
  const lines = [];
  const nav = performance.getEntriesByType("navigation")[0];
  if (nav) {
    lines.push(`html document ${at(nav.requestStart)} ${at(nav.responseEnd)}`);
    lines.push(`parsed document ${at(nav.responseEnd)} ${at(nav.domInteractive)}`);
    lines.push(`loaded document ${at(nav.domContentLoadedEventStart)} ${at(nav.loadEventEnd)}`);
  }
  for (const r of performance.getEntriesByType("resource"))
    lines.push(`fetch ${r.name.replace(location.origin, "")} ${at(r.startTime)} ${at(r.responseEnd)}`);
  for (const m of performance.getEntriesByType("mark")) lines.push(`mark ${m.name} ${at(m.startTime)} ${at(m.startTime)}`);
  for (const p of performance.getEntriesByType("paint")) lines.push(`paint ${p.name} ${at(p.startTime)} ${at(p.startTime)}`);
  lines.push(`now page ${at(performance.now())} ${at(performance.now())}`);
  return lines.join("\n");
})()
)JS";

void print_page_timing(GObject* view, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  JSCValue* value =
      webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (value == nullptr) {
    std::printf("page timing unavailable: %s\n", error->message);
    g_error_free(error);
  } else {
    char* text = jsc_value_to_string(value);
    std::printf("%s\n", text);
    g_free(text);
    g_object_unref(value);
  }
  std::fflush(stdout);
}

void on_load(WebKitWebView* view, WebKitLoadEvent event, gpointer) {
  if (event == WEBKIT_LOAD_STARTED) step("load started");
  if (event == WEBKIT_LOAD_COMMITTED) step("load committed");
  if (event != WEBKIT_LOAD_FINISHED) return;
  step("load finished");
  // The card and its scene arrive after the load: read the page once they have.
  g_timeout_add_seconds(
      3,
      [](gpointer data) -> gboolean {
        char start[32];
        std::snprintf(start, sizeof start, "%.3f", kStartMs);
        std::string script = kPageTiming;
        script.replace(script.find("START_MS"), 8, start);
        webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(data), script.c_str(), -1, nullptr,
                                            nullptr, nullptr, print_page_timing, nullptr);
        return G_SOURCE_REMOVE;
      },
      view);
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  step("toolkit ready");
  const qv::EmbeddedAssetSet assets = qv::embedded_front_end();
  const std::string policy = qv::content_security_policy();
  WebKitWebContext* context = webkit_web_context_new();
  qv::register_asset_scheme(context, assets, policy);
  WebKitWebView* view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context));
  step("web view made");
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 840);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  g_signal_connect(window, "map-event", G_CALLBACK(+[](GtkWidget*, GdkEvent*, gpointer) {
                     step("window shown");
                     return FALSE;
                   }),
                   nullptr);
  g_signal_connect(view, "load-changed", G_CALLBACK(on_load), nullptr);
  webkit_web_view_load_uri(view, "quorvane://localhost/index.html");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
