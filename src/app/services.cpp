#include "app/services.h"

#include <unistd.h>

#include "companions/builtin_manifest.h"
#include "config/app_config.h"
#include "platform/known_folders.h"
#include "shell/updater/restart.h"

namespace qv {

namespace {

#ifdef QV_STAND_IN_RELEASE_ORIGIN
// The stand-in variant only: updates come from the loopback release server, and both its
// downloads trust that server's throw-away authority (verification stays on).
constexpr bool kStandInRelease = true;
constexpr char kStandInReleaseOrigin[] = QV_STAND_IN_RELEASE_ORIGIN;
constexpr char kStandInReleaseCa[] = QV_STAND_IN_RELEASE_CA;
#else
constexpr bool kStandInRelease = false;
constexpr char kStandInReleaseOrigin[] = "";
constexpr char kStandInReleaseCa[] = "";
#endif

UpdaterSettings updater_settings() {
  UpdaterSettings settings = build_updater_settings();
  if constexpr (kStandInRelease) {
    settings["endpoints"] =
        Json::array({std::string(kStandInReleaseOrigin) + "/desktop/releases/latest.json?from=" +
                     std::string(CURRENT_VERSION_PLACEHOLDER)});
  }
  return settings;
}

}  // namespace

std::filesystem::path build_tree_credential_helper() { return QV_DEV_CREDENTIAL_HELPER; }

AppPaths system_app_paths() {
  AppPaths paths;
  std::error_code error;
  auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && executable.has_parent_path()) paths.executable_dir = executable.parent_path();
  paths.local_data_dir = local_data_folder();
  paths.documents_dir = documents_folder();
  paths.dev_credential_helper = build_tree_credential_helper();
  return paths;
}

Services::Services(AppPaths paths)
    : companions_(std::string(builtin_companion_manifest_text())),
      processes_(make_process_runner()) {
  app_.paths = std::move(paths);
  app_.version = std::string(PRODUCT_VERSION);
  app_.identifier = std::string(APP_IDENTIFIER);
  app_.state = &state_;
  app_.tasks = &tasks_;
  app_.opener = &opener_;
  app_.companions = &companions_;
  app_.processes = processes_.get();
  if constexpr (kStandInRelease) companions_.downloads().extra_ca_file = kStandInReleaseCa;
  // The running file's name is read now, before an update can replace it.
  auto program = running_program_path();
  if (program && app_.paths.executable_dir) {
    auto options = updater_options(updater_settings(), app_.version, *app_.paths.executable_dir,
                                   program->filename());
    if (options) {
      if constexpr (kStandInRelease) options->trust.test_ca_file = kStandInReleaseCa;
      updater_ = std::make_unique<Updater>(std::move(*options));
      app_.updater = updater_.get();
    }
  }
}

}  // namespace qv
