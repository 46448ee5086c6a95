// The directory sets of the file-system facility: one access group paired with one scope
// permission, six kinds for each directory name.

#include <string>

#include "config/permissions/fs_directories.h"
#include "config/permissions/manifest_building.h"

namespace qv::permissions {

namespace {

struct SetKind {
  std::string_view suffix;        // after "allow-<dir>"
  std::string_view access_group;  // the commands
  std::string_view scope_suffix;  // after "scope-<dir>"
};

// The shallow metadata set takes the folder alone; shallow reading and writing take its entries.
constexpr SetKind SET_KINDS[] = {
    {"-meta", "read-meta", "-index"}, {"-meta-recursive", "read-meta", "-recursive"},
    {"-read", "read-all", ""},        {"-read-recursive", "read-all", "-recursive"},
    {"-write", "write-all", ""},      {"-write-recursive", "write-all", "-recursive"},
};

}  // namespace

void add_fs_directory_sets(PermissionManifest& manifest) {
  for (const auto& directory : fs_directories()) {
    const std::string name(directory.name);
    for (const auto& kind : SET_KINDS) {
      PermissionSet set;
      set.identifier = "allow-" + name + std::string(kind.suffix);
      set.members = {std::string(kind.access_group),
                     "scope-" + name + std::string(kind.scope_suffix)};
      insert_set(manifest, std::move(set));
    }
  }
}

}  // namespace qv::permissions
