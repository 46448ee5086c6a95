/*
 * Decides containment by comparing whole path components instead of raw strings, so `/a/bc` does
 * not count as inside `/a/b`. The disk is not consulted: links and `..` have to be resolved before
 * the call.
 */
#include "folder_context/inside_root.h"

#include <string>
#include <vector>

#include "common/text.h"

namespace qv {
namespace {

std::vector<std::string> rendered_components(const std::filesystem::path& path) {
  std::vector<std::string> components;
  for (const auto& part : path) {
    if (part.empty()) continue;  // a trailing separator names no component
    components.push_back(decode_utf8_lossy(part.native()));
  }
  return components;
}

// Bytes of multi-byte UTF-8 characters pass unchanged, so `É` and `é` stay different.
char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool equal_ignoring_ascii_case(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
  return true;
}

}  // namespace

bool is_inside_root(const std::filesystem::path& target, const std::filesystem::path& root) {
  const auto target_parts = rendered_components(target);
  const auto root_parts = rendered_components(root);
  // Rules out the root itself and keeps target_parts[i] in range in the loop below.
  if (target_parts.size() <= root_parts.size()) return false;
  for (std::size_t i = 0; i < root_parts.size(); ++i)
    if (!equal_ignoring_ascii_case(root_parts[i], target_parts[i])) return false;
  return true;
}

}  // namespace qv
