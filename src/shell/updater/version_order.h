#pragma once
// Precedence of semantic versions: numbers first, a pre-release below its release, pre-release
// identifiers one by one; build metadata takes no part.

#include <compare>

#include "config/semantic_version.h"

namespace qv {

std::strong_ordering compare_precedence(const SemanticVersion& a, const SemanticVersion& b);

}  // namespace qv
