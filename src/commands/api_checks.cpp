/*
 * Checks the method and path of a relayed call and returns the cleaned text, which the caller must
 * use in place of its input.
 */
#include "commands/api_checks.h"

#include <fmt/format.h>

#include <array>

#include "common/text.h"

namespace qv {

tl::expected<std::string, std::string> check_api_method(std::string_view text) {
  std::string method(trim_white_space(text));
  // Plain ASCII arithmetic keeps the result independent of the locale: " patch " becomes "PATCH".
  for (char& c : method)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  static constexpr std::array<std::string_view, 5> kAllowed = {"GET", "PUT", "POST", "PATCH",
                                                               "DELETE"};
  for (std::string_view allowed : kAllowed)
    if (method == allowed) return method;
  return tl::unexpected(fmt::format("Método '{}' não permitido.", method));
}

tl::expected<std::string, std::string> check_api_path(std::string_view text) {
  const std::string_view path = trim_white_space(text);
  // The prefix ends in a slash, so "/api/admin" alone and "/api/administrator" are both refused.
  const bool allowed = path.starts_with("/api/admin/") &&
                       path.find("://") == std::string_view::npos &&
                       path.find_first_of("\r\n") == std::string_view::npos;
  if (!allowed) return tl::unexpected(fmt::format("Rota '{}' não permitida.", path));
  return std::string(path);
}

}  // namespace qv
