#include "folder_context/collect_folder_context.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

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
  FileDescriptor() = default;
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    std::swap(fd_, other.fd_);
    return *this;
  }
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

// Every open of the walk: never through a link, never waiting (a FIFO with a context name must not
// hang the walk waiting for a writer).
constexpr int kOpenFlags = O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW;

// Opens a canonical path one component at a time, each relative to the folder before it and none
// through a link. The path was checked when it held no link; one swapped in since is refused,
// not followed.
FileDescriptor open_without_links(const fs::path& canonical, int flags) {
  if (!canonical.is_absolute()) return {};
  std::vector<std::string> names;
  for (const auto& part : canonical.relative_path()) {
    const std::string& name = part.native();
    if (name.empty() || name == "." || name == "..") return {};
    names.push_back(name);
  }
  FileDescriptor at(::open("/", kOpenFlags | O_DIRECTORY));
  for (std::size_t i = 0; i < names.size() && at.valid(); ++i) {
    const bool last = i + 1 == names.size();
    at = FileDescriptor(
        ::openat(at.get(), names[i].c_str(), last ? kOpenFlags | flags : kOpenFlags | O_DIRECTORY));
  }
  return at;
}

// Where a file's bytes lie: a plain entry of an open folder, or a link's canonical target.
struct ReadPlace {
  int folder = -1;
  std::string name;
  fs::path target;

  std::string file_name() const { return folder >= 0 ? name : target.filename().native(); }
  FileDescriptor open() const {
    if (folder >= 0) return FileDescriptor(::openat(folder, name.c_str(), kOpenFlags));
    return open_without_links(target, 0);
  }
  // The entry's own attributes, link or not, as the limits judge it before it is opened.
  bool stat(struct stat& info) const {
    if (folder >= 0) return ::fstatat(folder, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    return ::lstat(target.c_str(), &info) == 0;
  }
};

// At most limit + 1 bytes, so a file that grew past the limit after it was measured is seen to be
// too large without being held whole.
std::optional<std::string> read_at_most(int fd, std::uint64_t measured, std::uint64_t limit) {
  const std::size_t cap = static_cast<std::size_t>(limit) + 1;
  std::string bytes;
  bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(measured, limit)) + 1);
  std::size_t filled = 0;
  for (;;) {
    if (filled == bytes.size()) {
      if (bytes.size() >= cap) break;
      bytes.resize(std::min(bytes.size() * 2, cap));  // the file grew meanwhile
    }
    const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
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
// root), the place is where its bytes are read.
void read_context_file(FolderScanState& state, std::string_view header_relative,
                       const ReadPlace& place) {
  const auto extension = context_extension(place.file_name());
  if (!extension) return state.skip(SkipReason::TipoNaoSuportado);
  struct stat info;
  if (!place.stat(info)) return state.skip(SkipReason::SemPermissaoDeLeitura);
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

  // The entry may have changed since it was listed and measured: what is read is judged again on
  // the opened descriptor. Only regular files have an end; a FIFO, socket or device, or a folder
  // swapped in, is not something to read.
  const FileDescriptor file = place.open();
  struct stat opened;
  if (!file.valid() || ::fstat(file.get(), &opened) != 0 || !S_ISREG(opened.st_mode))
    return state.skip(SkipReason::SemPermissaoDeLeitura);
  if (static_cast<std::uint64_t>(opened.st_size) > FOLDER_FILE_SIZE_LIMIT)
    return state.skip(SkipReason::ArquivoGrandeDemais);
  std::optional<std::string> bytes =
      read_at_most(file.get(), static_cast<std::uint64_t>(opened.st_size), FOLDER_FILE_SIZE_LIMIT);
  if (!bytes) return state.skip(SkipReason::SemPermissaoDeLeitura);
  if (bytes->size() > FOLDER_FILE_SIZE_LIMIT) return state.skip(SkipReason::ArquivoGrandeDemais);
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

// Walks one open folder: its files in name order, then its subfolders in name order, each
// completely. Entries are opened relative to the folder, so one swapped for a link after the
// listing is not followed out of the tree.
void scan_folder_context(FolderScanState& state, const FileDescriptor& folder_fd,
                         const fs::path& folder, std::string_view folder_relative,
                         std::size_t depth) {
  auto entries = folder_fd.valid() ? list_dir_sorted(folder_fd.get())
                                   : tl::expected<std::vector<DirEntry>, int>(tl::unexpect, EBADF);
  if (!entries) return state.skip(SkipReason::PastaIlegivel);

  std::vector<const DirEntry*> queued;
  for (const DirEntry& entry : *entries) {
    switch (entry.kind) {
      case EntryKind::Link: {
        const auto target = canonical_path(folder / entry.name);
        if (!target || !is_inside_root(*target, state.root)) {
          state.skip(SkipReason::AtalhoParaForaDaPasta);
          break;
        }
        struct stat info;
        if (::stat(target->c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
          state.skip(SkipReason::AtalhoDePasta);  // never followed
          break;
        }
        read_context_file(state, join_relative(folder_relative, entry.name),
                          ReadPlace{-1, {}, *target});
        break;
      }
      case EntryKind::File:
        // Files are never judged by their names beyond the extension.
        read_context_file(state, join_relative(folder_relative, entry.name),
                          ReadPlace{folder_fd.get(), entry.name, {}});
        break;
      case EntryKind::Folder: {
        struct stat info;
        if (depth >= FOLDER_MAX_DEPTH)
          state.skip(SkipReason::SubpastaProfundaDemais);
        else if (entry.name.empty() || !is_valid_utf8(entry.name))
          state.skip(SkipReason::PastaIlegivel);
        else if (entry.name.front() == '.' || is_ignored_folder_name(entry.name))
          state.skip(SkipReason::PastaOculta);
        else if (::fstatat(folder_fd.get(), entry.name.c_str(), &info, 0) != 0)
          state.skip(SkipReason::PastaIlegivel);
        else
          queued.push_back(&entry);  // no hidden or system attribute exists here
        break;
      }
    }
  }
  for (const DirEntry* entry : queued) {
    // Still a real folder, or it is not walked: one that cannot be opened so is unreadable.
    const FileDescriptor subfolder(
        ::openat(folder_fd.get(), entry->name.c_str(), kOpenFlags | O_DIRECTORY));
    scan_folder_context(state, subfolder, folder / entry->name,
                        join_relative(folder_relative, entry->name), depth + 1);
  }
}

}  // namespace

FolderContextResult collect_folder_context(const fs::path& root, FolderLimits limits) {
  FolderScanState state;
  state.root = root;
  state.limits = limits;
  scan_folder_context(state, open_without_links(root, O_DIRECTORY), root, "", 0);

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
