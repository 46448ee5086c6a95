// The namespace `core`: no commands of its own; its default set gathers the default sets of the
// shell's nine built-in facilities and of no added one.

#include "config/permissions/manifest_building.h"

namespace qv::permissions {

PermissionManifest core_manifest() {
  PermissionManifest manifest;
  manifest.default_set = default_set({
      "core:path:default",
      "core:event:default",
      "core:window:default",
      "core:webview:default",
      "core:app:default",
      "core:image:default",
      "core:resources:default",
      "core:menu:default",
      "core:tray:default",
  });
  return manifest;
}

}  // namespace qv::permissions
