#pragma once
// The local Brain through the brain companion: what is installed in a folder, installing one with
// a credential from the panel, and bringing it up to date. Each is one companion run whose answer
// is read strictly into its record.

#include <string_view>

#include "commands/brain_records.h"
#include "common/json.h"
#include "dispatch/app.h"
#include "dispatch/error_value.h"

namespace qv {

class Dispatcher;

CommandResult<BrainStatus> brain_status(const App& app, std::string_view brain_path);

// Holds the Brain flag, shared with update_brain, for the whole call.
CommandResult<BrainOperationResult> provision_brain(const App& app, std::string_view server,
                                                    const Json& credential,
                                                    std::string_view brain_path,
                                                    std::string_view device_name);

CommandResult<BrainOperationResult> update_brain(const App& app, std::string_view brain_path);

// The three Brain commands and prepare_brain_directory.
void connect_brain_commands(Dispatcher& dispatcher);

}  // namespace qv
