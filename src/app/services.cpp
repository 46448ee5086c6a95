/*
 * Builds the objects the commands work with and ties them together through one App, which holds
 * plain pointers to members of the Services that owns it. The release source is asked for once and
 * feeds the companion downloads, the update feed and the updater's extra certificate file, so the
 * three agree. The updater comes last because it needs the paths and version already stored in the
 * App.
 */
#include "app/services.h"

#include <unistd.h>

#include "app/release_source.h"
#include "companions/builtin_manifest.h"
#include "config/app_config.h"
#include "platform/known_folders.h"
#include "shell/updater/restart.h"

namespace qv {

namespace {

// A release source replaces the whole endpoint list, so the built-in endpoints are not kept as a
// fallback.
UpdaterSettings updater_settings(const std::optional<ReleaseSource>& source) {
  UpdaterSettings settings = build_updater_settings();
  if (source) {
    settings["endpoints"] = Json::array({source->origin + "/desktop/releases/latest.json?from=" +
                                         std::string(CURRENT_VERSION_PLACEHOLDER)});
  }
  return settings;
}

}  // namespace

std::filesystem::path build_tree_credential_helper() { return QV_DEV_CREDENTIAL_HELPER; }

AppPaths system_app_paths() {
  AppPaths paths;
  std::error_code error;
  // The link may be unreadable; executable_dir then stays unset, and the constructor below builds
  // no updater.
  auto executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error && executable.has_parent_path()) paths.executable_dir = executable.parent_path();
  paths.local_data_dir = local_data_folder();
  paths.documents_dir = documents_folder();
  paths.dev_credential_helper = build_tree_credential_helper();
  return paths;
}

// The App points into this very object, so it must not outlive it.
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
  const auto release = other_release_source();
  if (release) companions_.downloads().extra_ca_file = release->ca_file;
  // The running file's name is read now, before an update can replace it.
  auto program = running_program_path();
  if (program && app_.paths.executable_dir) {
    auto options = updater_options(updater_settings(release), app_.version,
                                   *app_.paths.executable_dir, program->filename());
    if (options) {
      if (release) options->trust.test_ca_file = release->ca_file;
      updater_ = std::make_unique<Updater>(std::move(*options));
      app_.updater = updater_.get();
    }
  }
}

}  // namespace qv
