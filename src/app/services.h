#pragma once
// The services behind one App: the state, the task runtime and the shell's window-free services.
// The program holds one for its whole life; qv-invoke and tests make their own.

#include <filesystem>

#include "app/app.h"
#include "app/app_state.h"
#include "shell/opener.h"
#include "shell/task_runtime.h"

namespace qv {

inline constexpr char APP_VERSION[] = "5.10.1";

// The credential helper's fixed place in this build's tree (the development fallback).
std::filesystem::path build_tree_credential_helper();

class Services {
 public:
  explicit Services(AppPaths paths);
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  App& app() { return app_; }

 private:
  AppState state_;
  TaskRuntime tasks_;
  Opener opener_;
  App app_;
};

}  // namespace qv
