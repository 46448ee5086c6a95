#include "shell/web_process_memory.h"

#include <cstdlib>

namespace qv {

namespace {
// glibc's own starting threshold, 128 KiB, which it would otherwise raise as blocks are freed.
constexpr std::string_view kThreshold = "131072";
}  // namespace

std::optional<std::string> web_process_tunables(std::optional<std::string_view> current) {
  const std::string ours = std::string(kMmapThresholdTunable) + "=" + std::string(kThreshold);
  if (!current || current->empty()) return ours;
  // Tunables are "name=value" pairs joined by colons.
  std::string_view rest = *current;
  while (!rest.empty()) {
    const auto colon = rest.find(':');
    const std::string_view pair = rest.substr(0, colon);
    if (pair.substr(0, pair.find('=')) == kMmapThresholdTunable) return std::nullopt;
    rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
  }
  return std::string(*current) + ":" + ours;
}

void settle_web_process_memory() {
  const char* current = std::getenv("GLIBC_TUNABLES");
  const auto tunables = web_process_tunables(
      current != nullptr ? std::optional<std::string_view>(current) : std::nullopt);
  if (tunables) setenv("GLIBC_TUNABLES", tunables->c_str(), 1);
}

}  // namespace qv
