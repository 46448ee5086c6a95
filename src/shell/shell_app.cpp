#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <string_view>

#include "shell/asset_scheme.h"
#include "shell/asset_serving.h"
#include "shell/file_drop.h"
#include "shell/gtk_window_host.h"
#include "shell/page_bridge.h"
#include "shell/session_bus.h"
#include "shell/shell_setup.h"
#include "shell/web_process_memory.h"
#include "shell/webkit_release.h"

namespace qv {

namespace {

// The page stays on the program's origin: other addresses open through the program's commands,
// and a dropped file must not replace the page.
gboolean keep_to_own_origin(WebKitWebView*, WebKitPolicyDecision* decision,
                            WebKitPolicyDecisionType type, gpointer) {
  if (type == WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const std::string_view uri =
      webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  const std::string origin = asset_origin();
  const bool own =
      uri.starts_with(origin) && (uri.size() == origin.size() || uri[origin.size()] == '/' ||
                                  uri[origin.size()] == '?' || uri[origin.size()] == '#');
  if (own || uri == "about:blank") return FALSE;
  webkit_policy_decision_ignore(decision);
  return TRUE;
}

GtkWindow* make_window(const WindowOptions& options) {
  GtkWindow* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  gtk_window_set_title(window, options.title.c_str());
  gtk_window_set_default_size(window, static_cast<gint>(options.width),
                              static_cast<gint>(options.height));
  if (options.min_width || options.min_height) {
    GdkGeometry hints{};
    hints.min_width = static_cast<gint>(options.min_width.value_or(0));
    hints.min_height = static_cast<gint>(options.min_height.value_or(0));
    gtk_window_set_geometry_hints(window, nullptr, &hints, GDK_HINT_MIN_SIZE);
  }
  if (options.center) gtk_window_set_position(window, GTK_WIN_POS_CENTER);
  gtk_window_set_decorated(window, options.decorations);
  gtk_window_set_resizable(window, options.resizable);
  if (options.maximized) gtk_window_maximize(window);
  if (options.icon &&
      options.icon->rgba.size() == std::size_t{options.icon->width} * options.icon->height * 4) {
    const GPtr<GdkPixbuf> icon(gdk_pixbuf_new_from_data(
        options.icon->rgba.data(), GDK_COLORSPACE_RGB, TRUE, 8,
        static_cast<int>(options.icon->width), static_cast<int>(options.icon->height),
        static_cast<int>(options.icon->width * 4), nullptr, nullptr));
    gtk_window_set_icon(window, icon.get());
  }
  return window;
}

// The policy lets the page connect only to the bridge, yet these open connections (and name
// lookups) to any host a link names, before and without any navigation: a channel out of the
// window. None of them is of use to the page.
void turn_off_speculative_connections(WebKitSettings* settings) {
  constexpr std::string_view kFeatures[] = {"LinkPreconnect", "LinkPreconnectEarlyHints",
                                            "LinkDNSPrefetch", "LinkPrefetch"};
  const GPtr<WebKitFeatureList> all(webkit_settings_get_all_features());
  for (gsize i = 0; i < webkit_feature_list_get_length(all.get()); ++i) {
    WebKitFeature* feature = webkit_feature_list_get(all.get(), i);
    for (const std::string_view name : kFeatures)
      if (name == webkit_feature_get_identifier(feature))
        webkit_settings_set_feature_enabled(settings, feature, FALSE);
  }
}

// The page is forms and lists, and its one animated canvas keeps a GL context of its own: painted
// without the compositor's GL context, the web process holds about a third less and the first
// frame reaches the window sooner, most of all under a software renderer.
void paint_without_gl_compositing(WebKitSettings* settings) {
  webkit_settings_set_hardware_acceleration_policy(settings,
                                                   WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
}

// The policy's connect-src names the bridge's host on the product's web view; here the bridge
// travels as script messages and that host would be plain loopback, so whatever listens on
// 127.0.0.1:80 would be the page's to read. Requests to it are blocked inside the view, before
// any connection is made.
constexpr char kBlockedHostsRules[] =
    R"json([{"trigger":{"url-filter":"^[^:]+://([^/@]*@)?ipc\\.localhost\\.?[:/]"},)json"
    R"json("action":{"type":"block"}}])json";

// The page loads once the filter is in place, so its first request is already under it. The
// filter is compiled into the cache folder while the main loop runs: waiting for it in a loop of
// its own would serve what else is queued there (an automation session's start) too early.
struct PageStart {
  WebKitWebView* view = nullptr;
  WebKitUserContentManager* content = nullptr;
  std::string uri;
  std::string failure;
  bool finished = false;
  bool abandoned = false;  // the window closed first: the answer only frees this
};

void load_page_behind_filter(PageStart* start, const std::filesystem::path& cache_dir) {
  const std::string folder = (cache_dir / "content-filters").string();
  const GPtr<WebKitUserContentFilterStore> store(
      webkit_user_content_filter_store_new(folder.c_str()));
  const GPtr<GBytes> rules(g_bytes_new_static(kBlockedHostsRules, sizeof kBlockedHostsRules - 1));
  webkit_user_content_filter_store_save(
      store.get(), "quorvane-blocked-hosts", rules.get(), nullptr,
      +[](GObject* source, GAsyncResult* result, gpointer data) {
        auto* start = static_cast<PageStart*>(data);
        GError* raw_error = nullptr;
        const GPtr<WebKitUserContentFilter> filter(webkit_user_content_filter_store_save_finish(
            WEBKIT_USER_CONTENT_FILTER_STORE(source), result, &raw_error));
        const GPtr<GError> error(raw_error);
        start->finished = true;
        if (start->abandoned) {
          delete start;
          return;
        }
        if (filter == nullptr) {
          start->failure = std::string("the web view's request filter could not be made: ") +
                           (error != nullptr ? error->message : "no reason given");
          gtk_main_quit();
          return;
        }
        webkit_user_content_manager_add_filter(start->content, filter.get());
        webkit_web_view_load_uri(start->view, start->uri.c_str());
      },
      start);
}

struct LoopState {
  PageBridge* bridge = nullptr;
  bool closed = false;
};

}  // namespace

tl::expected<ShellEnd, std::string> run_shell(ShellSetup setup) {
  if (setup.app == nullptr || setup.dispatcher == nullptr)
    return tl::unexpected(std::string("the shell was given no program to run"));
  settle_session_bus();
  settle_web_process_memory();
  if (!gtk_init_check(nullptr, nullptr))
    return tl::unexpected(std::string("no display could be opened"));

  const GPtr<WebKitWebsiteDataManager> data(
      webkit_website_data_manager_new("base-data-directory", setup.data_dir.c_str(),
                                      "base-cache-directory", setup.cache_dir.c_str(), nullptr));
  const GPtr<WebKitWebContext> owned_context(
      webkit_web_context_new_with_website_data_manager(data.get()));
  WebKitWebContext* context = owned_context.get();
  register_asset_scheme(context, setup.assets, setup.content_security_policy);

  const GPtr<WebKitUserContentManager> owned_content(webkit_user_content_manager_new());
  WebKitUserContentManager* content = owned_content.get();
  PageBridge::install(content);
  const bool automation = setup.test_hooks != nullptr && setup.test_hooks->controlled_by_automation;
  WebKitWebView* view = WEBKIT_WEB_VIEW(
      g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", context, "user-content-manager", content,
                   "is-controlled-by-automation", automation, nullptr));
  // Kept past the window's destruction, so the bridge can let go of it in its own time.
  const GPtr<WebKitWebView> owned_view(WEBKIT_WEB_VIEW(g_object_ref_sink(view)));
  turn_off_speculative_connections(webkit_web_view_get_settings(view));
  // The automation driver takes its screenshots through the compositor, which does not answer them
  // without GL compositing: a window under automation keeps the default.
  if (!automation) paint_without_gl_compositing(webkit_web_view_get_settings(view));
#ifndef NDEBUG
  webkit_settings_set_enable_developer_extras(webkit_web_view_get_settings(view), TRUE);
#endif
  g_signal_connect(view, "decide-policy", G_CALLBACK(keep_to_own_origin), nullptr);
  if (!setup.window.drag_drop_enabled) give_dropped_files_to_page(view);

  GtkWindow* window = make_window(setup.window);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));

  ShellEnd end;
  std::string failure;
  {
    GtkWindowHost host(window, view, setup.window.label);
    Facilities facilities(*setup.app, host);
    if (setup.add_facilities) setup.add_facilities(facilities);
    CommandRouter router(*setup.dispatcher, setup.authority, facilities);
    PageBridge bridge(view, router, setup.window.label);
    if (setup.test_hooks != nullptr && setup.test_hooks->prepare)
      setup.test_hooks->prepare(context, view);

    LoopState state{&bridge};
    g_signal_connect(window, "destroy", G_CALLBACK(+[](GtkWidget*, gpointer data) {
                       auto* loop = static_cast<LoopState*>(data);
                       loop->closed = true;
                       gtk_main_quit();
                     }),
                     &state);

    std::string url = setup.window.url;
    if (!url.starts_with("/")) url.insert(url.begin(), '/');
    auto* start = new PageStart{view, content, asset_origin() + url, {}, false, false};
    load_page_behind_filter(start, setup.cache_dir);
    if (setup.window.visible) {
      gtk_widget_show_all(GTK_WIDGET(window));
      if (setup.window.focus) gtk_window_present(window);
    }
    gtk_main();
    if (!state.closed) gtk_widget_destroy(GTK_WIDGET(window));
    end.restart = host.restart_requested();
    failure = start->failure;
    if (start->finished)
      delete start;
    else
      start->abandoned = true;
  }
  if (!failure.empty()) return tl::unexpected(failure);
  return end;
}

}  // namespace qv
