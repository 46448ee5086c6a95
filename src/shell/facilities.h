#pragma once
// The shell's own facility commands ("plugin:<facility>|<command>") that the page may call once
// the command authority has allowed them: dialogs, file writing, restart, version, zoom, window
// control and resource release. A granted command with nothing behind it answers that it is not
// available in this shell.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "dispatch/app.h"
#include "dispatch/call.h"
#include "shell/resource_table.h"
#include "shell/window_host.h"

namespace qv {

struct FacilityCall {
  std::string name;
  Json args;
  std::unique_ptr<CallResponder> responder;
  // As Call's: the channel an argument names (the updater's onEvent).
  std::function<std::shared_ptr<EventChannel>(const Json& value)> open_channel;
};

using FacilityHandler = std::function<void(FacilityCall call)>;

std::string not_available_text(std::string_view name);

// Runs a facility's work off the main thread when the program has a task runtime; when no task
// can be started the call is refused with the system's reason instead.
void run_facility_task(App& app, const std::shared_ptr<CallResponder>& responder,
                       std::function<void()> work);

// plugin:shell|open opens only a mailto: or tel: address or an HTTP or HTTPS link.
bool shell_open_target_allowed(std::string_view target);

// The paths file dialogs of this run returned: the only ones the file facility writes to.
class ChosenPaths {
 public:
  void add(const std::filesystem::path& path);
  bool contains(const std::filesystem::path& path) const;

 private:
  mutable std::mutex mutex_;
  std::set<std::string> paths_;
};

class Facilities {
 public:
  Facilities(App& app, WindowHost& host);
  Facilities(const Facilities&) = delete;
  Facilities& operator=(const Facilities&) = delete;

  // Adds or replaces a facility command (the updater brings its own).
  void add(std::string name, FacilityHandler handler);

  // Runs an allowed command on the main thread; its answer may come later, from any thread.
  void run(FacilityCall call);

  ResourceTable& resources() { return resources_; }
  ChosenPaths& chosen_paths() { return chosen_; }

 private:
  void add_built_in();

  App& app_;
  WindowHost& host_;
  ResourceTable resources_;
  ChosenPaths chosen_;
  std::map<std::string, FacilityHandler, std::less<>> handlers_;
};

}  // namespace qv
