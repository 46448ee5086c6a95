#pragma once
// Running the importer companion as a long-lived child whose standard output is a stream of
// events for the page: one event per line that holds one JSON value.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/json.h"
#include "dispatch/app.h"
#include "dispatch/error_value.h"
#include "dispatch/event_channel.h"

namespace qv {

// The events of one piece of standard output: each non-blank line (split at LF, a CR before the
// LF dropped) that is exactly one JSON value, in order. Other lines are dropped.
std::vector<Json> stream_event_values(std::string_view chunk);

// Null when the child exits with 0, else the error value from its standard error and the default
// text. A payload is written as one line before any event is read; standard input then stays open
// until the stream ends. Returns only when the child has ended or its stream has closed; the child
// is never stopped.
CommandResult<Json> run_streaming_companion(const App& app, std::vector<std::string> arguments,
                                            std::optional<std::string> payload,
                                            EventChannel& on_event, std::string_view default_text);

}  // namespace qv
