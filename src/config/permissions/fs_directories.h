#pragma once
// The 25 directory names of the file-system namespace and their base-directory variables, in the
// order the scope permissions and directory sets store them. `app` stands for the application's
// five own folders together.

#include <string_view>
#include <vector>

#include "config/permissions/permission_catalogue.h"

namespace qv::permissions {

struct FsDirectory {
  std::string_view name;
  std::vector<std::string_view> variables;
};

const std::vector<FsDirectory>& fs_directories();

// The 76 scope permissions, from `scope` to `scope-video-recursive`.
void add_fs_scope_permissions(PermissionManifest& manifest);

// The 150 directory sets, from `allow-app-meta` to `allow-video-write-recursive`.
void add_fs_directory_sets(PermissionManifest& manifest);

}  // namespace qv::permissions
