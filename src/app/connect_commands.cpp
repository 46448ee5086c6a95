/*
 * Hands one dispatcher to eight connect functions, one for each family of commands, so that a
 * single call registers them all. A family whose call is missing here is not connected by
 * connect_commands, even when its handlers are compiled in.
 */
#include "app/connect_commands.h"

#include "commands/api_relay.h"
#include "commands/brain_commands.h"
#include "commands/chat_folder_commands.h"
#include "commands/chat_stream.h"
#include "commands/companion_commands.h"
#include "commands/external_links.h"
#include "commands/import_references.h"
#include "commands/session_commands.h"
#include "dispatch/dispatcher.h"

namespace qv {

void connect_commands(Dispatcher& dispatcher) {
  connect_companion_commands(dispatcher);
  connect_chat_folder_commands(dispatcher);
  connect_session_commands(dispatcher);
  connect_api_relay_commands(dispatcher);
  connect_chat_stream_commands(dispatcher);
  connect_import_commands(dispatcher);
  connect_link_commands(dispatcher);
  connect_brain_commands(dispatcher);
}

}  // namespace qv
