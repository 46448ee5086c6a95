#include "app/dispatcher.h"
#include "commands/chat_folder_commands.h"
#include "companions/companion_status.h"
#include "companions/ensure_companion.h"

namespace qv {

void connect_commands(Dispatcher& dispatcher) {
  connect_companion_commands(dispatcher);
  connect_companion_download_commands(dispatcher);
  connect_chat_folder_commands(dispatcher);
}

}  // namespace qv
