#pragma once
// The services behind one App: the state, the task runtime and the shell's window-free services.
// The program holds one for its whole life; qv-invoke and tests make their own.

#include <filesystem>
#include <memory>

#include "companions/companion_manager.h"
#include "dispatch/app.h"
#include "dispatch/app_state.h"
#include "platform/opener.h"
#include "platform/process_runner.h"
#include "platform/task_runtime.h"
#include "shell/updater/updater.h"

namespace qv {

// The credential helper's fixed place in this build's tree (the development fallback).
std::filesystem::path build_tree_credential_helper();

// The running program's folders: its executable's folder, the platform's local data and
// documents folders, and the build-tree helper.
AppPaths system_app_paths();

class Services {
 public:
  // The folders are taken as given: an unset one is one the program has none of.
  explicit Services(AppPaths paths);
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  App& app() { return app_; }

 private:
  AppState state_;
  TaskRuntime tasks_;
  Opener opener_;
  // Built from the built-in manifest; the program holds one Services, so this is the process-wide
  // manager with its path cache and rejected list.
  CompanionManager companions_;
  std::unique_ptr<ProcessRunner> processes_;
  // Updates the executable's folder from the compiled-in feed, with the built-in key.
  std::unique_ptr<Updater> updater_;
  App app_;
};

}  // namespace qv
