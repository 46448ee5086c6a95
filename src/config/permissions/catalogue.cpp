/*
 * Builds the whole permission catalogue by calling one manifest function per facility and storing
 * each result under its key. The keys are also the prefixes in qualified names: `core:app:default`
 * in the `core` manifest means the default set stored under `core:app`. Renaming a key therefore
 * means changing such references too.
 */
#include "config/permissions/manifest_building.h"

namespace qv {

// Returns a new catalogue on each call and keeps no copy.
PermissionCatalogue build_permission_catalogue() {
  using namespace permissions;
  PermissionCatalogue catalogue;
  // In key order, which is also the order of insertion.
  catalogue.insert_or_assign("core", core_manifest());
  catalogue.insert_or_assign("core:app", core_app_manifest());
  catalogue.insert_or_assign("core:event", core_event_manifest());
  catalogue.insert_or_assign("core:image", core_image_manifest());
  catalogue.insert_or_assign("core:menu", core_menu_manifest());
  catalogue.insert_or_assign("core:path", core_path_manifest());
  catalogue.insert_or_assign("core:resources", core_resources_manifest());
  catalogue.insert_or_assign("core:tray", core_tray_manifest());
  catalogue.insert_or_assign("core:webview", core_webview_manifest());
  catalogue.insert_or_assign("core:window", core_window_manifest());
  catalogue.insert_or_assign("dialog", dialog_manifest());
  catalogue.insert_or_assign("fs", fs_manifest());
  catalogue.insert_or_assign("process", process_manifest());
  catalogue.insert_or_assign("shell", shell_manifest());
  catalogue.insert_or_assign("updater", updater_manifest());
  return catalogue;
}

}  // namespace qv
