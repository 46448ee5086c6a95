#pragma once
// The limits and fixed rules of one folder-context walk.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qv {

// Every field is at least 1; the commands choose them.
struct FolderLimits {
  std::uint64_t max_files = 1;             // most files whose text is included
  std::uint64_t max_total_characters = 1;  // UTF-16 units of the whole text, headers included
  std::uint64_t max_file_characters = 1;   // UTF-16 units taken from one file

  bool operator==(const FolderLimits&) const = default;
};

// The root is depth 0; subfolders met while walking a folder this deep are not walked.
inline constexpr std::size_t FOLDER_MAX_DEPTH = 12;

// Larger files are not read; a file of exactly this size is.
inline constexpr std::uint64_t FOLDER_FILE_SIZE_LIMIT = 20'971'520;

// Compared after ASCII lower-casing.
inline constexpr std::array<std::string_view, 4> CONTEXT_FILE_EXTENSIONS = {"md", "txt", "csv",
                                                                            "pdf"};
inline constexpr std::array<std::string_view, 4> IGNORED_FOLDER_NAMES = {
    "__pycache__", "system volume information", "node_modules", "$recycle.bin"};

// Introduces each file's text; the braces take its path relative to the root, with `/`.
inline constexpr char CONTEXT_FILE_HEADER[] = "--- arquivo: {} ---\n";

}  // namespace qv
