#pragma once
// What a command may use of the running program: its folders, identity, state and the shell's
// services. The program fills one at start-up; tests and qv-invoke fill their own.

#include <filesystem>
#include <optional>
#include <string>

namespace qv {

struct AppState;
class TaskRuntime;
class ProcessRunner;
class Opener;
class CompanionManager;
class Updater;

struct AppPaths {
  // Folder of the running program's executable (the credential helper and a bundled companion).
  std::optional<std::filesystem::path> executable_dir;
  // The per-user local data folder; the application's own folder is this joined with its
  // identifier.
  std::optional<std::filesystem::path> local_data_dir;
  // The user's documents folder; none when the system names none.
  std::optional<std::filesystem::path> documents_dir;
  // The credential helper's place in the build tree, looked at after the executable's folder.
  std::optional<std::filesystem::path> dev_credential_helper;
};

struct App {
  AppPaths paths;
  std::string version;     // semantic version of the package, "5.10.1"
  std::string identifier;  // application identifier, one folder name
  AppState* state = nullptr;
  TaskRuntime* tasks = nullptr;
  ProcessRunner* processes = nullptr;
  Opener* opener = nullptr;
  CompanionManager* companions = nullptr;
  // None when the program's folder is unknown: there is nothing to update then.
  Updater* updater = nullptr;
};

}  // namespace qv
