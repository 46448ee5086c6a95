#include "app/dispatcher.h"
#include "commands/chat_folder_commands.h"

namespace qv {

void connect_commands(Dispatcher& dispatcher) { connect_chat_folder_commands(dispatcher); }

}  // namespace qv
