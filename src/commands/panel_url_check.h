#pragma once
// The panel server's address as the session and Brain commands accept it: a bare HTTPS origin.

#include <string>
#include <string_view>
#include <tl/expected.hpp>

namespace qv {

// Trims Unicode white space, parses the text as an absolute URL and accepts only an HTTPS origin
// with the root path and nothing else. Success: the origin ("https://host[:port]", port only when
// not 443). Error: the Portuguese text the command answers with.
tl::expected<std::string, std::string> check_panel_url(std::string_view text);

}  // namespace qv
