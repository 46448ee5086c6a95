#pragma once
// Reads a folder tree into one text for the assistant chat, under limits, counting every entry it
// passes over by reason. It never fails: every problem met becomes a counted skip.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "folder_context/folder_limits.h"
#include "folder_context/skip_reason.h"

namespace qv {

struct FolderContextSummary {
  std::uint64_t included_files = 0;
  std::uint64_t included_characters = 0;  // UTF-16 units of the text, headers and breaks included
  std::uint64_t truncated_files = 0;
  std::uint64_t skipped_total = 0;  // sum of the counts in skipped
  std::vector<FolderContextSkip> skipped;
  FolderLimits limits;
  bool operator==(const FolderContextSummary&) const = default;
};

struct FolderContextResult {
  std::string text;
  FolderContextSummary summary;
};

// Blocking: walks the whole tree and reads every file within the limits. The root must be
// canonical (the commands resolve it): nothing on the way, the root included, is opened through
// a link, so a link swapped in during the walk is never followed.
FolderContextResult collect_folder_context(const std::filesystem::path& root, FolderLimits limits);

}  // namespace qv
