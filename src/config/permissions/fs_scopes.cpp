// The scope permissions of the file-system facility: path patterns headed by a base-directory
// variable, three kinds for each directory name. They allow no command on their own.

#include <string>

#include "config/permissions/fs_directories.h"
#include "config/permissions/manifest_building.h"

namespace qv::permissions {

const std::vector<FsDirectory>& fs_directories() {
  static const std::vector<FsDirectory> directories = {
      {"app", {"$APPCONFIG", "$APPDATA", "$APPLOCALDATA", "$APPCACHE", "$APPLOG"}},
      {"appcache", {"$APPCACHE"}},
      {"appconfig", {"$APPCONFIG"}},
      {"appdata", {"$APPDATA"}},
      {"applocaldata", {"$APPLOCALDATA"}},
      {"applog", {"$APPLOG"}},
      {"audio", {"$AUDIO"}},
      {"cache", {"$CACHE"}},
      {"config", {"$CONFIG"}},
      {"data", {"$DATA"}},
      {"desktop", {"$DESKTOP"}},
      {"document", {"$DOCUMENT"}},
      {"download", {"$DOWNLOAD"}},
      {"exe", {"$EXE"}},
      {"font", {"$FONT"}},
      {"home", {"$HOME"}},
      {"localdata", {"$LOCALDATA"}},
      // No base directory of the shell is named $LOG (its log folder is $APPLOG); stored as given,
      // so these scopes cover no folder.
      {"log", {"$LOG"}},
      {"picture", {"$PICTURE"}},
      {"public", {"$PUBLIC"}},
      {"resource", {"$RESOURCE"}},
      {"runtime", {"$RUNTIME"}},
      {"temp", {"$TEMP"}},
      {"template", {"$TEMPLATE"}},
      {"video", {"$VIDEO"}},
  };
  return directories;
}

namespace {

Json path_scope(std::string pattern) {
  Json value = Json::object();
  value["path"] = std::move(pattern);
  return value;
}

// The folder itself, then (unless only the folder) its entries or everything below it.
Permission scope_permission(std::string identifier, const FsDirectory& directory,
                            std::string_view wildcard) {
  Permission permission;
  permission.identifier = std::move(identifier);
  std::vector<Json> scopes;
  for (auto variable : directory.variables) {
    scopes.push_back(path_scope(std::string(variable)));
    if (!wildcard.empty())
      scopes.push_back(path_scope(std::string(variable) + std::string(wildcard)));
  }
  permission.allowed_scopes = std::move(scopes);
  return permission;
}

}  // namespace

void add_fs_scope_permissions(PermissionManifest& manifest) {
  // Carries nothing at all: no commands and no scope list.
  insert_permission(manifest, command_permission("scope", {}));
  for (const auto& directory : fs_directories()) {
    const std::string base = "scope-" + std::string(directory.name);
    insert_permission(manifest, scope_permission(base, directory, "/*"));
    insert_permission(manifest, scope_permission(base + "-index", directory, ""));
    insert_permission(manifest, scope_permission(base + "-recursive", directory, "/**"));
  }
}

}  // namespace qv::permissions
