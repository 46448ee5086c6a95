#include "config/permissions/manifest_building.h"

namespace qv {

PermissionCatalogue build_permission_catalogue() {
  using namespace permissions;
  PermissionCatalogue catalogue;
  // In key order, which is also the order of insertion.
  catalogue.insert_or_assign("core", core_manifest());
  return catalogue;
}

}  // namespace qv
