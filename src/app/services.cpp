#include "app/services.h"

#include "companions/builtin_manifest.h"
#include "shell/known_folders.h"

namespace qv {

std::filesystem::path build_tree_credential_helper() { return QV_DEV_CREDENTIAL_HELPER; }

Services::Services(AppPaths paths)
    : companions_(std::string(builtin_companion_manifest_text())),
      processes_(make_process_runner()) {
  if (!paths.local_data_dir) paths.local_data_dir = local_data_folder();
  if (!paths.documents_dir) paths.documents_dir = documents_folder();
  app_.paths = std::move(paths);
  app_.version = APP_VERSION;
  app_.state = &state_;
  app_.tasks = &tasks_;
  app_.companions = &companions_;
  app_.processes = processes_.get();
}

}  // namespace qv
