#pragma once
// The page's way to install a missing companion: download its payload, prove and unpack it, and
// put the executable in place, one download per companion at a time.

#include <memory>
#include <string_view>

#include "dispatch/app.h"
#include "dispatch/error_value.h"
#include "dispatch/event_channel.h"

namespace qv {

// Succeeds once a verified executable is present, reporting progress on the channel when there
// is one. Every failure deletes the partial and new files this attempt made; an installed file is
// replaced only by the final rename.
CommandResult<void> ensure_companion(const App& app, std::string_view key,
                                     std::shared_ptr<EventChannel> channel);

}  // namespace qv
