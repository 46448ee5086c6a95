#include "folder_context/dir_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

namespace qv {

bool compare_entry_names(std::string_view a, std::string_view b) {
  // char_traits<char>::compare works like memcmp: bytes compare as unsigned.
  return a.compare(b) < 0;
}

tl::expected<std::vector<DirEntry>, int> list_dir_sorted(int folder_fd) {
  struct CloseDir {
    void operator()(DIR* dir) const { ::closedir(dir); }
  };
  // The listing owns a copy of the descriptor, which it closes.
  const int copy = ::fcntl(folder_fd, F_DUPFD_CLOEXEC, 0);
  if (copy < 0) return tl::unexpected(errno);
  std::unique_ptr<DIR, CloseDir> dir(::fdopendir(copy));
  if (!dir) {
    const int error = errno;
    ::close(copy);
    return tl::unexpected(error);
  }
  ::rewinddir(dir.get());  // the copy shares the original's position
  std::vector<DirEntry> entries;
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(dir.get());
    if (entry == nullptr) break;  // the end, or a failure that ends the listing
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    EntryKind kind = EntryKind::File;
    unsigned char type = entry->d_type;
    if (type == DT_UNKNOWN) {
      struct stat info;
      if (::fstatat(::dirfd(dir.get()), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
      type = S_ISLNK(info.st_mode) ? DT_LNK : S_ISDIR(info.st_mode) ? DT_DIR : DT_REG;
    }
    if (type == DT_LNK)
      kind = EntryKind::Link;
    else if (type == DT_DIR)
      kind = EntryKind::Folder;
    entries.push_back({std::string(name), kind});
  }
  std::sort(entries.begin(), entries.end(), [](const DirEntry& a, const DirEntry& b) {
    return compare_entry_names(a.name, b.name);
  });
  return entries;
}

}  // namespace qv
