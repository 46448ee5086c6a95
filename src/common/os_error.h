#pragma once

#include <cerrno>
#include <string>
#include <system_error>

namespace qv {

// The system's message for an error number, trailing white space removed, then " (os error N)".
std::string os_error_text(int error_number);

// errno of the call that just failed, as an error code of the system's category.
inline std::error_code last_os_error() { return std::error_code(errno, std::system_category()); }

}  // namespace qv
