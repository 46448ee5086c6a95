#pragma once
// What the GTK shell is built from: the main window's settings, the page's policy and files, the
// data folders, and the program's command handling. Start-up fills it from the application
// context.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "dispatch/app.h"
#include "dispatch/dispatcher.h"
#include "platform/embedded_assets.h"
#include "shell/command_router.h"
#include "shell/facilities.h"

typedef struct _WebKitWebContext WebKitWebContext;
typedef struct _WebKitWebView WebKitWebView;

namespace qv {

struct WindowIcon {
  std::span<const std::uint8_t> rgba;  // straight alpha, rows from the top
  std::uint32_t width = 0;
  std::uint32_t height = 0;
};

struct WindowOptions {
  std::string label = "main";
  std::string url = "index.html";  // a path within the embedded front end
  std::string title;
  double width = 800;
  double height = 600;
  std::optional<double> min_width;
  std::optional<double> min_height;
  bool center = false;
  bool decorations = true;
  bool resizable = true;
  bool maximized = false;
  bool visible = true;
  bool focus = true;
  // False: files dropped on the window reach the page, as in a browser.
  bool drag_drop_enabled = true;
  std::optional<WindowIcon> icon;
};

// Only tests set these: a test build drives the window through WebKit's automation.
struct ShellTestHooks {
  bool controlled_by_automation = false;
  std::function<void(WebKitWebContext*, WebKitWebView*)> prepare;
};

struct ShellSetup {
  WindowOptions window;
  std::string content_security_policy;
  EmbeddedAssetSet assets;
  std::filesystem::path data_dir;   // the web view's storage: local storage, IndexedDB
  std::filesystem::path cache_dir;  // the web view's caches
  App* app = nullptr;
  Dispatcher* dispatcher = nullptr;
  CallCheck authority;
  // Further facility commands (the updater's) join the built-in ones here.
  std::function<void(Facilities&)> add_facilities;
  const ShellTestHooks* test_hooks = nullptr;
};

struct ShellEnd {
  bool restart = false;  // plugin:process|restart asked for a new start
};

// Builds the window and runs the event loop on the calling (main) thread until the window closes
// or a restart is asked for. The error describes why the shell could not start.
tl::expected<ShellEnd, std::string> run_shell(ShellSetup setup);

}  // namespace qv
