/*
 * Turns a companion key into the path of an executable whose bytes match the manifest entry. A
 * remembered path ends the search early; otherwise each candidate is checked in turn and the
 * outcome goes back to the manager, a match as the path to remember and a failing file as a
 * rejected path, so that later calls need not hash it again.
 */
#include "companions/locate.h"

#include <system_error>
#include <vector>

#include "companions/companion_manager.h"
#include "companions/companion_texts.h"
#include "companions/sha256_file.h"

namespace qv {

CommandResult<std::filesystem::path> companions_dir(const App& app) {
  if (!app.paths.local_data_dir) return command_error(DATA_FOLDER_TEXT);
  return *app.paths.local_data_dir / app.identifier / "componentes";
}

namespace {

// Size is checked before the digest so that a file of the wrong size is never read.
bool proves_entry(const std::filesystem::path& candidate, const CompanionEntry& entry) {
  std::error_code error;
  const auto status = std::filesystem::status(candidate, error);
  if (error || !std::filesystem::is_regular_file(status)) return false;
  const auto size = std::filesystem::file_size(candidate, error);
  if (error || size != entry.bytes) return false;
  auto digest = sha256_file(candidate);
  return digest && *digest == entry.sha256;
}

// Tells a wrong file from no file; a lookup error counts as no file.
bool names_file(const std::filesystem::path& candidate) {
  std::error_code error;
  return std::filesystem::is_regular_file(candidate, error);
}

}  // namespace

CommandResult<std::optional<std::filesystem::path>> resolve_companion(const App& app,
                                                                      std::string_view key) {
  if (app.companions == nullptr) return command_error(INCOMPLETE_INSTALLATION_TEXT);
  CompanionManager& manager = *app.companions;
  auto entry = manager.find_companion_entry(key);
  if (!entry) return tl::unexpected(entry.error());

  if (auto cached = manager.cached_companion_path(key)) return cached;

  std::vector<std::filesystem::path> candidates;
  // An empty folder is left out because joining it with the name would give a path relative to the
  // working directory.
  if (app.paths.executable_dir && !app.paths.executable_dir->empty())
    candidates.push_back(*app.paths.executable_dir / (*entry)->exe);
  auto folder = companions_dir(app);
  // An unknown data folder ends the lookup here, before a candidate is hashed.
  if (!folder) return tl::unexpected(folder.error());
  candidates.push_back(*folder / (*entry)->exe);

  for (const auto& candidate : candidates) {
    if (manager.is_rejected_path(candidate)) continue;
    if (proves_entry(candidate, **entry)) {
      manager.remember_companion_path(key, candidate);
      return candidate;
    }
    // A path with no file is not recorded, so an executable installed there later still gets
    // checked.
    if (names_file(candidate)) manager.record_rejected_path(candidate);
  }
  return std::nullopt;
}

}  // namespace qv
