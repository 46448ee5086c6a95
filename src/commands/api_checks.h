#pragma once
// What the API relay may ask of the panel: the method and the path under /api/admin/.

#include <string>
#include <string_view>
#include <tl/expected.hpp>

namespace qv {

// Trimmed and upper-cased (ASCII letters only); one of GET, PUT, POST, PATCH, DELETE. Error: the
// Portuguese text naming the refused method.
tl::expected<std::string, std::string> check_api_method(std::string_view text);

// Trimmed; must start with "/api/admin/" and hold neither "://" nor a line break. Nothing else is
// looked at or changed. Error: the Portuguese text naming the refused path.
tl::expected<std::string, std::string> check_api_path(std::string_view text);

}  // namespace qv
