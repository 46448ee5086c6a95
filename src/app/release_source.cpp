// Alone in its file, so that a program linked with another definition never pulls this one in.
#include "app/release_source.h"

namespace qv {

std::optional<ReleaseSource> other_release_source() { return std::nullopt; }

}  // namespace qv
