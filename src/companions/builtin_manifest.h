#pragma once

#include <string_view>

namespace qv {

// The manifest text this build embedded (QV_COMPANION_MANIFEST, by default companions.json).
std::string_view builtin_companion_manifest_text();

}  // namespace qv
