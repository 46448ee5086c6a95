#pragma once
// One folder's entries as the listing reports them, in the walk's name order.

#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

namespace qv {

enum class EntryKind {
  Link,    // a symbolic link, whatever it points at
  Folder,  // a real folder
  File,    // anything else
};

struct DirEntry {
  std::string name;  // the name's bytes as the file system holds them
  EntryKind kind;
  bool operator==(const DirEntry&) const = default;
};

// Byte order of the names' UTF-8 form: code point order, upper case before lower case, a prefix
// before the longer name.
bool compare_entry_names(std::string_view a, std::string_view b);

// The entries of the open folder other than `.` and `..`, sorted with compare_entry_names. The
// descriptor stays the caller's. Failing to list returns its errno; an entry the listing fails
// to deliver is left out.
tl::expected<std::vector<DirEntry>, int> list_dir_sorted(int folder_fd);

}  // namespace qv
