#pragma once
// Where a call of the page goes: facility names ("plugin:...") to the command authority and then
// the shell's facilities, every other name to the program's dispatcher; a name nobody handles
// answers "Command {} not found".

#include <functional>
#include <string>
#include <string_view>

#include "app/call.h"
#include "app/dispatcher.h"
#include "shell/facilities.h"

namespace qv {

struct Caller {
  std::string window_label;   // "main"
  std::string webview_label;  // "main"
  bool own_origin = false;    // the main frame of the program's own origin
};

// Whether the capability grants a facility command to this caller (the command authority).
using FacilityCheck = std::function<bool(std::string_view name, const Caller& caller)>;

std::string not_allowed_text(std::string_view name);

inline constexpr std::string_view FACILITY_PREFIX = "plugin:";

class CommandRouter {
 public:
  CommandRouter(Dispatcher& dispatcher, FacilityCheck check, Facilities& facilities)
      : dispatcher_(dispatcher), check_(std::move(check)), facilities_(facilities) {}

  // Runs on the main thread. The call gets exactly one answer (restart aside), possibly later.
  void route(Call call, const Caller& caller);

 private:
  Dispatcher& dispatcher_;
  FacilityCheck check_;
  Facilities& facilities_;
};

}  // namespace qv
