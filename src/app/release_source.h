#pragma once
// Where this program's updates and companion downloads come from when that is not the product's
// release host. Only the stand-in variant's programs have one: they are linked with a definition
// of their own, which the library's below is then never pulled in beside.

#include <filesystem>
#include <optional>
#include <string>

namespace qv {

struct ReleaseSource {
  // Scheme, host and port of the release server, without a trailing slash.
  std::string origin;
  // The authority its certificate is signed by, trusted in addition (verification stays on).
  std::filesystem::path ca_file;
};

// None in the product: the compiled-in feed and the system's authorities.
std::optional<ReleaseSource> other_release_source();

}  // namespace qv
