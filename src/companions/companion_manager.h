#pragma once
// One companion manager: its manifest, read and validated once on first use, and the structures
// that remember what was proved about the files on this machine. The program's Services hold the
// process-wide instance built from the built-in manifest; tests build their own from any text.

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "common/guarded.h"
#include "companions/download_guard.h"
#include "companions/manifest.h"
#include "dispatch/error_value.h"

namespace qv {

class CompanionManager {
 public:
  // Verified executable path by companion key.
  using PathCache = std::map<std::string, std::filesystem::path, std::less<>>;
  // Paths of existing files that failed the size or digest proof, each at most once.
  using RejectedPaths = std::vector<std::filesystem::path>;

  explicit CompanionManager(std::string manifest_text);
  CompanionManager(const CompanionManager&) = delete;
  CompanionManager& operator=(const CompanionManager&) = delete;

  // The first caller reads and validates the text; callers arriving meanwhile wait for it. The
  // outcome never changes afterwards, so an unusable manifest stays unusable.
  CommandResult<const CompanionManifest*> get_companion_manifest() const;
  // The first entry with exactly this key (case-sensitive, not trimmed).
  CommandResult<const CompanionEntry*> find_companion_entry(std::string_view key) const;
  // Why the manifest is unusable; for diagnosis only, the user sees the incomplete-installation
  // text.
  std::optional<std::string> manifest_failure() const;

  // The cached path while a file (links followed, folders not) is still there. A broken cache
  // misses every time. The stale entry of a vanished file stays in the map.
  std::optional<std::filesystem::path> cached_companion_path(std::string_view key);
  // Caches a verified path, replacing an earlier one. A broken cache remembers nothing.
  void remember_companion_path(std::string_view key, const std::filesystem::path& path);

  // A broken list holds nothing back, records nothing and forgets nothing.
  bool is_rejected_path(const std::filesystem::path& path);
  void record_rejected_path(const std::filesystem::path& path);
  // After an installation at this path the new file deserves a proof of its own.
  void forget_rejected_path(const std::filesystem::path& path);

  // The structures themselves, for operations kept in other files.
  Guarded<PathCache>& path_cache() { return path_cache_; }
  Guarded<RejectedPaths>& rejected_paths() { return rejected_paths_; }
  CompanionDownloads& downloads() { return downloads_; }

 private:
  const tl::expected<CompanionManifest, std::string>& loaded() const;

  const std::string manifest_text_;
  mutable std::once_flag load_once_;
  mutable tl::expected<CompanionManifest, std::string> loaded_;
  Guarded<PathCache> path_cache_;
  Guarded<RejectedPaths> rejected_paths_;
  CompanionDownloads downloads_;
};

}  // namespace qv
