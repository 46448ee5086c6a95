#include "app/dispatcher.h"

namespace qv {

void connect_commands(Dispatcher& dispatcher) { (void)dispatcher; }

}  // namespace qv
