#pragma once

#include <cstdint>
#include <string>

namespace qv {

// A download's size as the user reads it: whole KB below 1 MiB (at least 1), else whole MB,
// halves rounded to the even neighbour.
std::string download_size_text(std::uint64_t bytes);

}  // namespace qv
