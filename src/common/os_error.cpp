#include "common/os_error.h"

#include <fmt/format.h>

#include <cstring>
#include <string_view>

namespace qv {

std::string os_error_text(int error_number) {
  char buffer[256];
  // GNU strerror_r may return a static string instead of filling the buffer.
  std::string_view message = strerror_r(error_number, buffer, sizeof buffer);
  while (!message.empty() && std::strchr(" \t\r\n", message.back()) != nullptr)
    message.remove_suffix(1);
  return fmt::format("{} (os error {})", message, error_number);
}

}  // namespace qv
