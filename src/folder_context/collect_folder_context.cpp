#include "folder_context/collect_folder_context.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>

#include "common/text.h"
#include "folder_context/canonical_path.h"
#include "folder_context/dir_listing.h"
#include "folder_context/inside_root.h"
#include "folder_context/pdf_text.h"
#include "folder_context/utf16_budget.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

struct FolderScanState {
  std::string text;
  fs::path root;
  FolderLimits limits;
  std::uint64_t included_files = 0;
  std::uint64_t included_characters = 0;  // always the UTF-16 length of text
  std::uint64_t truncated_files = 0;
  SkipCounts skips{};

  void skip(SkipReason reason) { ++skips[static_cast<std::size_t>(reason)]; }
};

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// The file name's extension, lower-cased, when it is one the context reads.
std::optional<std::string> context_extension(std::string_view file_name) {
  const auto dot = file_name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return std::nullopt;  // ".md" has none
  const std::string_view extension = file_name.substr(dot + 1);
  if (!is_valid_utf8(extension)) return std::nullopt;
  std::string lower = ascii_lower(extension);
  if (std::find(CONTEXT_FILE_EXTENSIONS.begin(), CONTEXT_FILE_EXTENSIONS.end(), lower) ==
      CONTEXT_FILE_EXTENSIONS.end())
    return std::nullopt;
  return lower;
}

bool is_ignored_folder_name(std::string_view name) {
  const std::string lower = ascii_lower(name);
  return std::find(IGNORED_FOLDER_NAMES.begin(), IGNORED_FOLDER_NAMES.end(), lower) !=
         IGNORED_FOLDER_NAMES.end();
}

std::string context_file_header(std::string_view relative_path) {
  std::string shown = decode_utf8_lossy(relative_path);
  std::replace(shown.begin(), shown.end(), '\\', '/');
  return fmt::format(CONTEXT_FILE_HEADER, shown);
}

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

std::optional<std::string> read_whole_file(const fs::path& path) {
  // Non-blocking open: a FIFO with a context name must not hang the walk waiting for a writer.
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (file.get() < 0) return std::nullopt;
  struct stat info;
  // Only regular files have an end; a FIFO, socket or device is not something to read whole.
  if (::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  std::string bytes;
  bytes.resize(static_cast<std::size_t>(info.st_size) + 1);  // one spare byte to see the end
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) bytes.resize(bytes.size() * 2);  // the file grew meanwhile
    const ssize_t got = ::read(file.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  bytes.resize(filled);
  return bytes;
}

// Considers one file: header_relative names the entry as it lies in the tree (relative to the
// root), read_path is where its bytes are read.
void read_context_file(FolderScanState& state, std::string_view header_relative,
                       const fs::path& read_path) {
  const auto extension = context_extension(read_path.filename().native());
  if (!extension) return state.skip(SkipReason::TipoNaoSuportado);
  struct stat info;
  if (::stat(read_path.c_str(), &info) != 0) return state.skip(SkipReason::SemPermissaoDeLeitura);
  if (static_cast<std::uint64_t>(info.st_size) > FOLDER_FILE_SIZE_LIMIT)
    return state.skip(SkipReason::ArquivoGrandeDemais);
  if (state.included_files >= state.limits.max_files)
    return state.skip(SkipReason::PassouDoTetoDeArquivos);

  const std::string header = context_file_header(header_relative);
  const std::uint64_t header_units = count_utf16_units(header);
  const std::uint64_t remaining =
      state.limits.max_total_characters > state.included_characters
          ? state.limits.max_total_characters - state.included_characters
          : 0;
  // The 1 is the LF written after the file's text.
  if (remaining <= header_units + 1) return state.skip(SkipReason::PassouDoTetoDeTexto);
  const std::uint64_t budget =
      std::min(remaining - header_units - 1, state.limits.max_file_characters);

  std::optional<std::string> bytes = read_whole_file(read_path);
  if (!bytes) return state.skip(SkipReason::SemPermissaoDeLeitura);
  std::string text;
  if (*extension == "pdf") {
    std::optional<std::string> extracted = extract_pdf_text(*bytes);
    if (!extracted) return state.skip(SkipReason::PdfIlegivel);
    text = std::move(*extracted);
  } else if (is_valid_utf8(*bytes)) {
    text = std::move(*bytes);
  } else {
    text = decode_utf8_lossy(*bytes);
  }

  const std::string_view trimmed = trim_white_space(text);
  if (trimmed.empty()) return state.skip(SkipReason::SemTexto);
  const Utf16Truncation cut = truncate_utf16(trimmed, budget);
  if (cut.truncated) ++state.truncated_files;
  ++state.included_files;
  state.included_characters += header_units + cut.units + 1;
  state.text += header;
  state.text += cut.kept;
  state.text += '\n';
}

std::string join_relative(std::string_view folder_relative, std::string_view name) {
  if (folder_relative.empty()) return std::string(name);
  std::string joined;
  joined.reserve(folder_relative.size() + 1 + name.size());
  joined.append(folder_relative).append("/").append(name);
  return joined;
}

// Walks one folder: its files in name order, then its subfolders in name order, each completely.
void scan_folder_context(FolderScanState& state, const fs::path& folder,
                         std::string_view folder_relative, std::size_t depth) {
  auto entries = list_dir_sorted(folder);
  if (!entries) return state.skip(SkipReason::PastaIlegivel);

  std::vector<const DirEntry*> queued;
  for (const DirEntry& entry : *entries) {
    const fs::path path = folder / entry.name;
    switch (entry.kind) {
      case EntryKind::Link: {
        const auto target = canonical_path(path);
        if (!target || !is_inside_root(*target, state.root)) {
          state.skip(SkipReason::AtalhoParaForaDaPasta);
          break;
        }
        struct stat info;
        if (::stat(target->c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
          state.skip(SkipReason::AtalhoDePasta);  // never followed
          break;
        }
        read_context_file(state, join_relative(folder_relative, entry.name), *target);
        break;
      }
      case EntryKind::File:
        // Files are never judged by their names beyond the extension.
        read_context_file(state, join_relative(folder_relative, entry.name), path);
        break;
      case EntryKind::Folder: {
        struct stat info;
        if (depth >= FOLDER_MAX_DEPTH)
          state.skip(SkipReason::SubpastaProfundaDemais);
        else if (entry.name.empty() || !is_valid_utf8(entry.name))
          state.skip(SkipReason::PastaIlegivel);
        else if (entry.name.front() == '.' || is_ignored_folder_name(entry.name))
          state.skip(SkipReason::PastaOculta);
        else if (::stat(path.c_str(), &info) != 0)
          state.skip(SkipReason::PastaIlegivel);
        else
          queued.push_back(&entry);  // no hidden or system attribute exists here
        break;
      }
    }
  }
  for (const DirEntry* entry : queued)
    scan_folder_context(state, folder / entry->name, join_relative(folder_relative, entry->name),
                        depth + 1);
}

}  // namespace

FolderContextResult collect_folder_context(const fs::path& root, FolderLimits limits) {
  FolderScanState state;
  state.root = root;
  state.limits = limits;
  scan_folder_context(state, root, "", 0);

  FolderContextResult result;
  result.summary.included_files = state.included_files;
  result.summary.included_characters = state.included_characters;
  result.summary.truncated_files = state.truncated_files;
  result.summary.skipped = order_skips(state.skips);
  for (const auto& skip : result.summary.skipped) result.summary.skipped_total += skip.count;
  result.summary.limits = limits;
  result.text = std::move(state.text);
  return result;
}

}  // namespace qv
