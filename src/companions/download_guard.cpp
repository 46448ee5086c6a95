/*
 * Reserves a key in the shared list of running downloads and releases it when the guard is
 * destroyed.
 */
#include "companions/download_guard.h"

#include <algorithm>

#include "companions/companion_texts.h"

namespace qv {

DownloadGuard::~DownloadGuard() {
  // A moved-from guard must not release the key or lock the list again while begin_download still
  // holds it.
  if (list_ == nullptr) return;
  auto list = list_->lock();
  if (list.broken()) return;
  std::erase(*list, key_);
}

CommandResult<DownloadGuard> begin_download(CompanionDownloads& downloads, std::string_view key) {
  auto list = downloads.in_progress.lock();
  if (list.broken()) return command_error(DOWNLOADS_BROKEN_TEXT);
  if (std::find(list->begin(), list->end(), key) != list->end())
    return command_error(DOWNLOAD_RUNNING_TEXT);
  list->emplace_back(key);
  return DownloadGuard(downloads.in_progress, std::string(key));
}

}  // namespace qv
