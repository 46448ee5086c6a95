#pragma once
// The folder the local Brain lives in: the rule every Brain command applies to a path the page
// sends, and the one synchronous command, which finds or makes the folder under a base.

#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>

#include "dispatch/app.h"
#include "dispatch/error_value.h"

namespace qv {

// Trims Unicode white space and accepts an absolute path that has a parent (not "/") and does not
// name a file; with must_exist, only an existing directory (links followed). Success: the trimmed
// text as sent, neither resolved nor made absolute. Error: the Portuguese text to answer.
tl::expected<std::string, std::string> check_brain_path(std::string_view text, bool must_exist);

// The Brain folder under the chosen base, or under "Quorvane" in the user's documents folder when
// none was chosen; both are made when missing. Answers the Brain folder's path. Runs on the
// calling thread.
CommandResult<std::string> prepare_brain_directory(const App& app,
                                                   const std::optional<std::string>& base_path);

}  // namespace qv
