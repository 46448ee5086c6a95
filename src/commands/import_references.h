#pragma once
// The importer companion imports a Markdown file of references into a folder, for one account,
// reporting its progress as events. One import at a time per program instance.

#include <string>
#include <string_view>
#include <tl/expected.hpp>

#include "common/json.h"
#include "dispatch/app.h"
#include "dispatch/error_value.h"
#include "dispatch/event_channel.h"

namespace qv {

class Dispatcher;

// Trimmed; an existing regular file (links followed) whose extension is "md" in any ASCII case.
tl::expected<std::string, std::string> check_markdown_input(std::string_view text);
// Trimmed; an existing folder (links followed).
tl::expected<std::string, std::string> check_output_folder(std::string_view text);
// Trimmed; 1 to 200 bytes, no line break.
tl::expected<std::string, std::string> check_account_selector(std::string_view text);

// Takes the import flag before anything else and holds it until the answer.
CommandResult<Json> import_references(const App& app, std::string_view input_path,
                                      std::string_view output_path,
                                      std::string_view account_selector, EventChannel& on_event);

void connect_import_commands(Dispatcher& dispatcher);

}  // namespace qv
