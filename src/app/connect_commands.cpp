#include "app/dispatcher.h"
#include "companions/companion_status.h"

namespace qv {

void connect_commands(Dispatcher& dispatcher) { connect_companion_commands(dispatcher); }

}  // namespace qv
