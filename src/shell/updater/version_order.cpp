#include "shell/updater/version_order.h"

#include <string_view>

namespace qv {

namespace {

bool is_numeric(std::string_view identifier) {
  for (char c : identifier)
    if (c < '0' || c > '9') return false;
  return !identifier.empty();
}

// Numeric identifiers have no leading zeros, so the longer one is the larger, and equal lengths
// compare as text; this holds for numbers of any size.
std::strong_ordering compare_identifier(std::string_view a, std::string_view b) {
  const bool a_numeric = is_numeric(a);
  const bool b_numeric = is_numeric(b);
  if (a_numeric && b_numeric) {
    if (a.size() != b.size()) return a.size() <=> b.size();
    return a.compare(b) <=> 0;
  }
  if (a_numeric != b_numeric)
    return a_numeric ? std::strong_ordering::less : std::strong_ordering::greater;
  return a.compare(b) <=> 0;
}

std::string_view next_identifier(std::string_view& rest) {
  const auto dot = rest.find('.');
  const std::string_view identifier = rest.substr(0, dot);
  rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
  return identifier;
}

}  // namespace

std::strong_ordering compare_precedence(const SemanticVersion& a, const SemanticVersion& b) {
  if (auto order = a.major <=> b.major; order != 0) return order;
  if (auto order = a.minor <=> b.minor; order != 0) return order;
  if (auto order = a.patch <=> b.patch; order != 0) return order;
  if (a.pre.empty() || b.pre.empty()) {
    if (a.pre.empty() && b.pre.empty()) return std::strong_ordering::equal;
    return a.pre.empty() ? std::strong_ordering::greater : std::strong_ordering::less;
  }
  std::string_view left = a.pre;
  std::string_view right = b.pre;
  while (!left.empty() && !right.empty()) {
    const auto order = compare_identifier(next_identifier(left), next_identifier(right));
    if (order != 0) return order;
  }
  // All shared identifiers equal: the longer list is the later one.
  if (left.empty() && right.empty()) return std::strong_ordering::equal;
  return left.empty() ? std::strong_ordering::less : std::strong_ordering::greater;
}

}  // namespace qv
