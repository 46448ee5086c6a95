/*
 * Answers a command with a proven executable path or with an error the page can act on. The lookup
 * is left to resolve_companion; its failures pass through unchanged, and only an empty result
 * becomes the companion-required error.
 */
#include "companions/require_companion.h"

#include <fmt/format.h>

#include "companions/companion_manager.h"
#include "companions/download_size.h"
#include "companions/locate.h"

namespace qv {

ErrorValue companion_required_error(const CompanionEntry& entry) {
  // Generic JSON objects keep their keys in ascending byte order, which is this value's order at
  // both levels.
  Json details = {
      {"companion", entry.key}, {"downloadBytes", entry.payload_bytes}, {"label", entry.label}};
  return ErrorValue{Json{
      {"code", "companion_required"},
      {"details", std::move(details)},
      {"message", fmt::format("{} ainda não está neste computador. Baixe o componente ({}) para "
                              "usar este recurso.",
                              entry.label, download_size_text(entry.payload_bytes))},
  }};
}

CommandResult<std::filesystem::path> require_companion(const App& app, std::string_view key) {
  auto found = resolve_companion(app, key);
  if (!found) return tl::unexpected(found.error());
  // The test above was for a failed lookup; this one is for a lookup that worked but found no
  // matching file.
  if (*found) return std::move(**found);
  // The manager can be used without a null test because resolve_companion has already failed if
  // there is none.
  auto entry = app.companions->find_companion_entry(key);
  if (!entry) return tl::unexpected(entry.error());
  return tl::unexpected(companion_required_error(**entry));
}

}  // namespace qv
