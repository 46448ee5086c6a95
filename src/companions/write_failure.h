#pragma once
// The error value of a companion file that could not be written, with a full disk told apart.

#include <cstdint>
#include <string_view>
#include <system_error>

#include "dispatch/error_value.h"

namespace qv {

// ENOSPC and EDQUOT: the disk-full errors of the systems this program runs on.
bool is_disk_full(const std::error_code& error);

// The disk-full text with download_size_text(bytes) as the space to free, or the generic text
// for every other error, including those that carry no system code.
ErrorValue write_failure_message(const std::error_code& error, std::string_view label,
                                 std::uint64_t bytes);

}  // namespace qv
