#pragma once
// The one command through which the page reaches the panel's API: the importer companion makes
// the request with the signed-in session and prints the answer.

#include <optional>
#include <string_view>

#include "common/json.h"
#include "dispatch/app.h"
#include "dispatch/error_value.h"

namespace qv {

class Dispatcher;

// `body` nullopt: no body (the page sent none, or null).
CommandResult<Json> desktop_api(const App& app, std::string_view method, std::string_view path,
                                const std::optional<Json>& body);

void connect_api_relay_commands(Dispatcher& dispatcher);

}  // namespace qv
