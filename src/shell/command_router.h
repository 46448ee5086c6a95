#pragma once
// Where a call of the page goes: every call first past the command authority, then facility names
// ("plugin:...") to the shell's facilities and every other name to the program's dispatcher; a
// name nobody handles answers "Command {} not found".

#include <functional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>

#include "dispatch/call.h"
#include "dispatch/dispatcher.h"
#include "shell/facilities.h"

namespace qv {

struct Caller {
  std::string window_label;   // "main"
  std::string webview_label;  // "main"
  bool own_origin = false;    // the main frame of the program's own origin
  std::string url;            // the page's address
};

// The command authority's answer for one call: nothing when it may run, else the text the call is
// rejected with ("Command {} not allowed by ACL").
using CallCheck =
    std::function<tl::expected<void, std::string>(std::string_view name, const Caller& caller)>;

inline constexpr std::string_view FACILITY_PREFIX = "plugin:";

class CommandRouter {
 public:
  CommandRouter(Dispatcher& dispatcher, CallCheck check, Facilities& facilities)
      : dispatcher_(dispatcher), check_(std::move(check)), facilities_(facilities) {}

  // Runs on the main thread. The call gets exactly one answer (restart aside), possibly later.
  void route(Call call, const Caller& caller);

 private:
  Dispatcher& dispatcher_;
  CallCheck check_;
  Facilities& facilities_;
};

}  // namespace qv
