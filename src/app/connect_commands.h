#pragma once
// The command wiring: every command the program has built, connected to one dispatcher.

namespace qv {

class Dispatcher;

void connect_commands(Dispatcher& dispatcher);

}  // namespace qv
