#pragma once

#include <string>

namespace qv {

// The system's message for an error number, trailing white space removed, then " (os error N)".
std::string os_error_text(int error_number);

}  // namespace qv
