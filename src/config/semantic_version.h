#pragma once
// Semantic versions (major.minor.patch, an optional pre-release part after "-" and an optional
// build part after "+"), read strictly: numbers without leading zeros, identifiers of ASCII
// letters, digits and hyphens.

#include <cstdint>
#include <string>
#include <string_view>
#include <tl/expected.hpp>

namespace qv {

struct SemanticVersion {
  std::uint64_t major = 0;
  std::uint64_t minor = 0;
  std::uint64_t patch = 0;
  std::string pre;    // empty: none
  std::string build;  // empty: none

  std::string text() const;
  bool operator==(const SemanticVersion&) const = default;
};

tl::expected<SemanticVersion, std::string> parse_semantic_version(std::string_view text);

}  // namespace qv
