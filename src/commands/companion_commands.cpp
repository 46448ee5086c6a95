/*
 * Hooks two commands to the dispatcher and turns their typed results into the JSON the page
 * receives. Neither handler keeps state: each calls into the companions code with the App and the
 * arguments it is given, and map reshapes a success while an error goes on to the dispatcher
 * unchanged.
 */
#include "commands/companion_commands.h"

#include "common/json.h"
#include "companions/companion_status.h"
#include "companions/ensure_companion.h"
#include "dispatch/dispatcher.h"

namespace qv {

void connect_companion_commands(Dispatcher& dispatcher) {
  dispatcher.connect("companion_status",
                     [](App& app, const CommandArgs&) -> CommandResult<WireJson> {
                       return companion_status_list(app).map([](const auto& list) {
                         OrderedJson records = OrderedJson::array();
                         for (const auto& status : list)
                           records.push_back(companion_status_json(status));
                         return WireJson::record(records);
                       });
                     });
  dispatcher.connect(
      "ensure_companion", [](App& app, const CommandArgs& args) -> CommandResult<WireJson> {
        // A success carries no value, so the answer is JSON null.
        return ensure_companion(app, args.text("key"), args.channel("onEvent")).map([] {
          return WireJson(Json(nullptr));
        });
      });
}

}  // namespace qv
