#pragma once
// Opens a URL or a local path with the desktop's default handler, without naming a program and
// without judging what may be opened: the commands decide that before they call it.

#include <string>
#include <string_view>
#include <tl/expected.hpp>

namespace qv {

class Opener {
 public:
  virtual ~Opener() = default;

  // An absolute path is handed over as a file URI, any other text as the URI it is. The error is
  // a description of the failure.
  tl::expected<void, std::string> open(std::string_view target);

 protected:
  // The final hand-over to the desktop environment; it returns once the handler was started.
  virtual tl::expected<void, std::string> launch_default_for_uri(const std::string& uri);
};

}  // namespace qv
