/*
 * Loads the manifest on first demand and answers lookups with pointers into that one loaded copy.
 * Beside it stand two separately locked memories, one of verified paths by key and one of rejected
 * paths. A broken lock turns each of their operations into a miss or a no-op, so callers go on
 * without the memory instead of failing.
 */
#include "companions/companion_manager.h"

#include <algorithm>
#include <exception>
#include <system_error>

#include "companions/companion_texts.h"

namespace qv {

// The placeholder error only fills loaded_ until the first call of loaded() replaces it.
CompanionManager::CompanionManager(std::string manifest_text)
    : manifest_text_(std::move(manifest_text)), loaded_(tl::unexpected(std::string("not read"))) {}

const tl::expected<CompanionManifest, std::string>& CompanionManager::loaded() const {
  // After construction loaded_ is written only in here, so later readers need no lock.
  std::call_once(load_once_, [this] {
    // A fault while reading is one more way for the manifest to be unusable, and it must not
    // leave the value to be computed again by the next caller.
    try {
      loaded_ = load_companion_manifest(manifest_text_);
    } catch (const std::exception& e) {
      loaded_ = tl::unexpected(std::string(e.what()));
    }
  });
  return loaded_;
}

CommandResult<const CompanionManifest*> CompanionManager::get_companion_manifest() const {
  const auto& manifest = loaded();
  if (!manifest) return command_error(INCOMPLETE_INSTALLATION_TEXT);
  // The pointer stays valid as long as the manager, which can be neither copied nor moved.
  return &*manifest;
}

CommandResult<const CompanionEntry*> CompanionManager::find_companion_entry(
    std::string_view key) const {
  auto manifest = get_companion_manifest();
  if (!manifest) return tl::unexpected(manifest.error());
  for (const CompanionEntry& entry : (*manifest)->companions)
    if (entry.key == key) return &entry;
  return command_error(UNKNOWN_FEATURE_TEXT);
}

std::optional<std::string> CompanionManager::manifest_failure() const {
  const auto& manifest = loaded();
  if (manifest) return std::nullopt;
  return manifest.error();
}

std::optional<std::filesystem::path> CompanionManager::cached_companion_path(std::string_view key) {
  auto cache = path_cache_.lock();
  if (cache.broken()) return std::nullopt;
  auto it = cache->find(key);
  if (it == cache->end()) return std::nullopt;
  std::error_code error;
  // With an error code the check does not throw: a path that cannot be examined counts as a miss.
  if (!std::filesystem::is_regular_file(it->second, error)) return std::nullopt;
  return it->second;
}

void CompanionManager::remember_companion_path(std::string_view key,
                                               const std::filesystem::path& path) {
  auto cache = path_cache_.lock();
  if (cache.broken()) return;
  cache->insert_or_assign(std::string(key), path);
}

bool CompanionManager::is_rejected_path(const std::filesystem::path& path) {
  auto rejected = rejected_paths_.lock();
  if (rejected.broken()) return false;
  return std::find(rejected->begin(), rejected->end(), path) != rejected->end();
}

void CompanionManager::record_rejected_path(const std::filesystem::path& path) {
  auto rejected = rejected_paths_.lock();
  if (rejected.broken()) return;
  // Search and insertion happen under the same lock, so two threads cannot both add the path.
  if (std::find(rejected->begin(), rejected->end(), path) == rejected->end())
    rejected->push_back(path);
}

void CompanionManager::forget_rejected_path(const std::filesystem::path& path) {
  auto rejected = rejected_paths_.lock();
  if (rejected.broken()) return;
  std::erase(*rejected, path);
}

}  // namespace qv
