#pragma once
// Receiving a companion's payload into its partial file: one GET, the body streamed to disk
// through the writer buffer with a progress event per piece, flushed, and its size checked.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "companions/companion_progress.h"
#include "companions/http_download.h"
#include "companions/manifest.h"
#include "dispatch/error_value.h"

namespace qv {

// A download is stopped once it has received this many bytes beyond the payload's size.
inline constexpr std::uint64_t DOWNLOAD_OVERRUN_SLACK = 1024;

// The texts of a download's failures, with the companion's label.
ErrorValue download_mismatch_error(std::string_view label);
ErrorValue download_interrupted_error(std::string_view label);

// On success the partial file holds exactly `payloadBytes` bytes, flushed to the disk. On any
// failure after the partial file was created it has been deleted.
CommandResult<void> download_payload(const CompanionEntry& entry, const std::string& url,
                                     const std::filesystem::path& partial,
                                     const HttpGetOptions& options, ProgressEvents& events);

}  // namespace qv
