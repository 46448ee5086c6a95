#include "app/startup.h"

#include <fmt/format.h>
#include <glib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <vector>

#include "app/connect_commands.h"
#include "app/services.h"
#include "common/os_error.h"
#include "companions/locate.h"
#include "dispatch/dispatcher.h"
#include "platform/embedded_front_end.h"
#include "shell/updater/restart.h"
#include "shell/updater/updater_facilities.h"

namespace qv {

void fatal_stop(std::string_view text) {
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
  std::fflush(stderr);
  std::_Exit(STARTUP_FATAL_EXIT_CODE);
}

namespace {

WindowOptions window_options(const WindowSettings& settings, const std::optional<IconImage>& icon) {
  WindowOptions options;
  options.label = settings.label;
  options.url = settings.url.value;
  options.title = settings.title;
  options.width = settings.width;
  options.height = settings.height;
  options.min_width = settings.min_width;
  options.min_height = settings.min_height;
  options.center = settings.center;
  options.decorations = settings.decorations;
  options.resizable = settings.resizable;
  options.maximized = settings.maximized;
  options.visible = settings.visible;
  options.focus = settings.focus;
  options.drag_drop_enabled = settings.drag_drop_enabled;
  if (icon) options.icon = WindowIcon{icon->bytes(), icon->width, icon->height};
  return options;
}

void restart_from_program_file() {
  auto program = running_program_path();
  if (!program) fatal_stop(fmt::format("{}: {}", RESTART_FAILED_TEXT, program.error()));
  auto started = restart_program(*program, running_program_arguments());
  if (!started) fatal_stop(fmt::format("{}: {}", RESTART_FAILED_TEXT, started.error()));
}

}  // namespace

void run(const StartupOptions& options) {
  // The managed state (both busy flags clear) and the window-free services behind the commands.
  Services services(system_app_paths());
  // The page's first calls, the importer gate's check and the signed-in identity, run the importer,
  // whose file is proved by its digest once per start. Proved while the window and its web process
  // start, the hashing stays out of the sign-in card's wait; a call that comes first proves it too.
  App& app = services.app();
  auto early_proof =
      app.tasks->spawn_blocking([&app] { (void)resolve_companion(app, "importer"); });
  // The program's commands; facility names never reach it.
  Dispatcher dispatcher(services.app());
  connect_commands(dispatcher);
  EmbeddedAssetSet assets = embedded_front_end();
  AppContext context = run_context_thread(assets, options.context_entry);

  const AppConfig& config = context.config;
  if (config.windows.empty())
    fatal_stop(fmt::format("{}: the configuration has no window", SHELL_START_FAILED_TEXT));
  ShellSetup setup;
  setup.window = window_options(config.windows.front(), context.window_icon);
  setup.content_security_policy = config.security.csp.value_or("");
  setup.assets = *context.assets;
  if (services.app().paths.local_data_dir)
    setup.data_dir = *services.app().paths.local_data_dir / config.app_identifier;
  setup.cache_dir = std::filesystem::path(g_get_user_cache_dir()) / config.app_identifier;
  setup.app = &services.app();
  setup.dispatcher = &dispatcher;
  std::mutex authority_lock;
  setup.authority = [&context, &authority_lock](std::string_view name, const Caller& caller) {
    std::lock_guard lock(authority_lock);
    return context.authority.check_call(
        name, caller.window_label, caller.webview_label,
        caller.own_origin ? ExecutionOrigin::local() : ExecutionOrigin::remote(caller.url));
  };
  setup.add_facilities = [&services](Facilities& facilities) {
    add_updater_facilities(facilities, services.app());
  };
  setup.test_hooks = options.test_hooks;

  auto end = run_shell(std::move(setup));
  early_proof.wait();
  if (!end) fatal_stop(fmt::format("{}: {}", SHELL_START_FAILED_TEXT, end.error()));
  if (end->restart) {
    // A new process, so the old one ends with its web processes; after an update the link to
    // the executable carries " (deleted)" and its path names the new file.
    restart_from_program_file();
  }
}

void app_main() { run(); }

int start_routine(void (*entry)()) {
  entry();
  return 0;
}

}  // namespace qv
