#include "commands/companion_commands.h"

#include "common/json.h"
#include "companions/companion_status.h"
#include "companions/ensure_companion.h"
#include "dispatch/dispatcher.h"

namespace qv {

void connect_companion_commands(Dispatcher& dispatcher) {
  dispatcher.connect("companion_status",
                     [](App& app, const CommandArgs&) -> CommandResult<WireJson> {
                       auto list = companion_status_list(app);
                       if (!list) return tl::unexpected(list.error());
                       OrderedJson records = OrderedJson::array();
                       for (const auto& status : *list)
                         records.push_back(companion_status_json(status));
                       return WireJson::record(records);
                     });
  dispatcher.connect(
      "ensure_companion", [](App& app, const CommandArgs& args) -> CommandResult<WireJson> {
        auto ensured = ensure_companion(app, args.text("key"), args.channel("onEvent"));
        if (!ensured) return tl::unexpected(ensured.error());
        return Json(nullptr);
      });
}

}  // namespace qv
