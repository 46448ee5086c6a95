#include "folder_context/canonical_path.h"

#include <cstdlib>
#include <memory>

namespace qv {

std::optional<std::filesystem::path> canonical_path(const std::filesystem::path& path) {
  const std::string& text = path.native();
  // A C string would silently end at an embedded NUL and name another path.
  if (text.empty() || text.find('\0') != std::string::npos) return std::nullopt;
  std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(text.c_str(), nullptr),
                                                       &std::free);
  if (!resolved) return std::nullopt;
  return std::filesystem::path(resolved.get());
}

}  // namespace qv
