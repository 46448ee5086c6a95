#include "companions/download_size.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// Independent of the floating-point rounding mode a caller may have set.
double round_half_even(double value) {
  const double below = std::floor(value);
  const double fraction = value - below;
  if (fraction > 0.5) return below + 1;
  if (fraction < 0.5) return below;
  return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

}  // namespace

std::string download_size_text(std::uint64_t bytes) {
  const double value = static_cast<double>(bytes);
  if (bytes < 1024 * 1024)
    return fmt::format("{:.0f} KB", round_half_even(std::max(value / 1024, 1.0)));
  return fmt::format("{:.0f} MB", round_half_even(value / (1024 * 1024)));
}

}  // namespace qv
