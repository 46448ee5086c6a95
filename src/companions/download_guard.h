#pragma once
// One download per companion at a time: the keys whose download is running, and the guard that
// gives a key's place back on every way out of the command.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/guarded.h"
#include "dispatch/error_value.h"

namespace qv {

inline constexpr char DOWNLOAD_RUNNING_TEXT[] = "O download deste componente já está em andamento.";
inline constexpr char DOWNLOADS_BROKEN_TEXT[] =
    "Não foi possível iniciar o download agora. Feche e abra o Quorvane Desktop.";

// What the manager keeps for its downloads.
struct CompanionDownloads {
  // The keys whose download is running; locked only to add or remove a key.
  Guarded<std::vector<std::string>> in_progress;
  // A certificate authority trusted in addition to the system's, so that tests and the stand-in
  // variant can serve payloads from a stand-in release host. The product build never sets it.
  std::optional<std::filesystem::path> extra_ca_file;
};

// A key's place in the list of running downloads, given back when the guard goes.
class DownloadGuard {
 public:
  DownloadGuard(Guarded<std::vector<std::string>>& list, std::string key)
      : list_(&list), key_(std::move(key)) {}
  DownloadGuard(DownloadGuard&& other) noexcept
      : list_(std::exchange(other.list_, nullptr)), key_(std::move(other.key_)) {}
  DownloadGuard(const DownloadGuard&) = delete;
  DownloadGuard& operator=(const DownloadGuard&) = delete;
  DownloadGuard& operator=(DownloadGuard&&) = delete;
  // Removes every entry equal to the key; a broken list is left alone.
  ~DownloadGuard();

 private:
  Guarded<std::vector<std::string>>* list_;
  std::string key_;
};

// The key's place in the list, or the already-running or broken-list error.
CommandResult<DownloadGuard> begin_download(CompanionDownloads& downloads, std::string_view key);

}  // namespace qv
