#include "app/dispatcher.h"
#include "commands/external_links.h"

namespace qv {

void connect_commands(Dispatcher& dispatcher) { connect_link_commands(dispatcher); }

}  // namespace qv
