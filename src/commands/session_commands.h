#pragma once
// Signing in, checking and ending the local session, and confirming a sign-in with a one-time
// code: each one run of the importer companion.

#include <string_view>

#include "common/json.h"
#include "dispatch/app.h"
#include "dispatch/error_value.h"

namespace qv {

class Dispatcher;

CommandResult<Json> desktop_login(const App& app, std::string_view server,
                                  std::string_view workspace, std::string_view username,
                                  std::string_view password);
CommandResult<Json> desktop_status(const App& app);
CommandResult<Json> desktop_logout(const App& app);
CommandResult<Json> desktop_totp_verify(const App& app, std::string_view server,
                                        std::string_view code, std::string_view session_token);

// The companion's whole standard output as one JSON value, or the given text.
CommandResult<Json> companion_answer(std::string_view output, std::string_view invalid_text);

void connect_session_commands(Dispatcher& dispatcher);

}  // namespace qv
