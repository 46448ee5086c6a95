#include "app/dispatcher.h"
#include "commands/chat_folder_commands.h"
#include "companions/companion_status.h"

namespace qv {

void connect_commands(Dispatcher& dispatcher) {
  connect_companion_commands(dispatcher);
  connect_chat_folder_commands(dispatcher);
}

}  // namespace qv
