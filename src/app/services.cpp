#include "app/services.h"

namespace qv {

std::filesystem::path build_tree_credential_helper() { return QV_DEV_CREDENTIAL_HELPER; }

Services::Services(AppPaths paths) {
  app_.paths = std::move(paths);
  app_.version = APP_VERSION;
  app_.state = &state_;
  app_.tasks = &tasks_;
  app_.opener = &opener_;
}

}  // namespace qv
