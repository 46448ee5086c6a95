// The companion manifest of bench-shell-built-page. Defining the function here keeps qv_core's
// built-in manifest out of the link (its archive member defines nothing else), so the program is
// the product's start-up with only this text changed.
#include <fmt/format.h>

#include <string>

#include "companions/builtin_manifest.h"
#include "installed_companions.h"

namespace qv {

std::string_view builtin_companion_manifest_text() {
  static const std::string text = [] {
    std::string entries;
    for (const auto& c : bench::kInstalledCompanions) {
      if (!entries.empty()) entries += ",";
      entries += fmt::format(
          R"({{"key":"{}","label":"{}","exe":"{}","sha256":"{}","bytes":{},"payload":"{}",)"
          R"("payloadSha256":"{}","payloadBytes":{}}})",
          c.key, c.label, c.exe, c.sha256, c.bytes, c.payload, c.payload_sha256, c.payload_bytes);
    }
    return fmt::format(R"({{"version":"5.10.1","baseUrl":"{}","companions":[{}]}})",
                       bench::kManifestBaseUrl, entries);
  }();
  return text;
}

}  // namespace qv
