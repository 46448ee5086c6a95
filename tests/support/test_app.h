#pragma once
// An App for tests below the program: its state, a task runtime, the desktop opener and this
// platform's process runner over the folders given. The program's own version, identifier,
// companions and updater are the test's to set when it needs them.

#include <filesystem>
#include <memory>
#include <utility>

#include "dispatch/app.h"
#include "dispatch/app_state.h"
#include "platform/opener.h"
#include "platform/process_runner.h"
#include "platform/task_runtime.h"

namespace qv::testing {

class TestApp {
 public:
  explicit TestApp(AppPaths paths = {}) : processes_(make_process_runner()) {
    app_.paths = std::move(paths);
    app_.state = &state_;
    app_.tasks = &tasks_;
    app_.opener = &opener_;
    app_.processes = processes_.get();
  }
  TestApp(const TestApp&) = delete;
  TestApp& operator=(const TestApp&) = delete;

  App& app() { return app_; }

 private:
  AppState state_;
  TaskRuntime tasks_;
  Opener opener_;
  std::unique_ptr<ProcessRunner> processes_;
  App app_;
};

}  // namespace qv::testing
