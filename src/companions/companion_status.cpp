/*
 * Reports, for each manifest entry, whether a verified executable was found and how many bytes its
 * download takes. The list is built from the loaded manifest and one resolve per entry, and the
 * JSON form is made separately for each record.
 */
#include "companions/companion_status.h"

#include "companions/companion_manager.h"
#include "companions/companion_texts.h"
#include "companions/locate.h"

namespace qv {

OrderedJson companion_status_json(const CompanionStatus& status) {
  return OrderedJson{{"key", status.key},
                     {"label", status.label},
                     {"ready", status.ready},
                     {"downloadBytes", status.download_bytes}};
}

CommandResult<std::vector<CompanionStatus>> companion_status_list(const App& app) {
  if (app.companions == nullptr) return command_error(INCOMPLETE_INSTALLATION_TEXT);
  auto manifest = app.companions->get_companion_manifest();
  if (!manifest) return tl::unexpected(manifest.error());
  std::vector<CompanionStatus> list;
  for (const CompanionEntry& entry : (*manifest)->companions) {
    auto found = resolve_companion(app, entry.key);
    // An error ends the list, while a success holding no path just means not ready.
    if (!found) return tl::unexpected(found.error());
    list.push_back({entry.key, entry.label, found->has_value(), entry.payload_bytes});
  }
  return list;
}

}  // namespace qv
