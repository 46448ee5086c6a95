#pragma once
// The page's companion commands, hooked up to the dispatcher.

namespace qv {

class Dispatcher;

// companion_status and ensure_companion
void connect_companion_commands(Dispatcher& dispatcher);

}  // namespace qv
