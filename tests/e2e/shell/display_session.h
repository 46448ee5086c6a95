#pragma once
// What the end-to-end tests and the shell benchmark need to run the real program: child processes
// that are always ended, a private X server (Xvfb) of their own, and a temporary home.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace qv::e2e {

// The process's environment with some variables set and some removed.
class Environment {
 public:
  Environment() {
    for (char** entry = environ; *entry != nullptr; ++entry) {
      std::string text(*entry);
      const auto equals = text.find('=');
      if (equals != std::string::npos) values_[text.substr(0, equals)] = text.substr(equals + 1);
    }
  }
  Environment& set(const std::string& name, const std::string& value) {
    values_[name] = value;
    return *this;
  }
  Environment& unset(const std::string& name) {
    values_.erase(name);
    return *this;
  }
  std::vector<std::string> entries() const {
    std::vector<std::string> out;
    for (const auto& [name, value] : values_) out.push_back(name + "=" + value);
    return out;
  }

 private:
  std::map<std::string, std::string> values_;
};

// A child process, ended (SIGTERM, then SIGKILL) when the object goes away.
class Child {
 public:
  Child(const std::vector<std::string>& argv, const Environment& environment,
        const std::optional<std::filesystem::path>& output = std::nullopt) {
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const auto entries = environment.entries();
    std::vector<char*> env;
    for (const auto& e : entries) env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (output) {
      posix_spawn_file_actions_addopen(&actions, 1, output->c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0644);
      posix_spawn_file_actions_adddup2(&actions, 1, 2);
    }
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Its own process group, so that ending it also ends what it started.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);
    const int error = posix_spawnp(&pid_, args[0], &actions, &attributes, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    if (error != 0) throw std::runtime_error("cannot start " + argv[0]);
  }
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;
  ~Child() { stop(); }

  pid_t pid() const { return pid_; }

  // The exit status once it has ended within the limit; nullopt while it still runs.
  std::optional<int> wait_for(std::chrono::milliseconds limit) {
    if (status_) return status_;
    const auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
      int status = 0;
      const pid_t done = ::waitpid(pid_, &status, WNOHANG);
      if (done == pid_) {
        status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return status_;
      }
      if (std::chrono::steady_clock::now() >= until) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  }

  void stop() {
    if (status_ || pid_ <= 0) return;
    ::kill(-pid_, SIGTERM);
    if (!wait_for(std::chrono::seconds(5))) {
      ::kill(-pid_, SIGKILL);
      wait_for(std::chrono::seconds(5));
    }
  }

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// A private X server; DISPLAY names it.
class VirtualDisplay {
 public:
  VirtualDisplay() {
    int fds[2];
    if (::pipe(fds) != 0) throw std::runtime_error("pipe");
    Environment environment;
    server_.emplace(
        std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                 "1920x1080x24", "-nolisten", "tcp", "-noreset"},
        environment, std::nullopt);
    ::close(fds[1]);
    std::string number;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (number.empty()) throw std::runtime_error("Xvfb did not start");
    display_ = ":" + number;
  }
  const std::string& display() const { return display_; }

 private:
  std::optional<Child> server_;
  std::string display_;
};

class TempFolder {
 public:
  explicit TempFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// An environment whose home, data, cache and configuration folders are all inside `home`.
inline Environment private_home(const std::filesystem::path& home, const std::string& display) {
  Environment environment;
  environment.set("HOME", home.string())
      .set("XDG_DATA_HOME", (home / "data").string())
      .set("XDG_CACHE_HOME", (home / "cache").string())
      .set("XDG_CONFIG_HOME", (home / "config").string())
      .set("XDG_RUNTIME_DIR", home.string())
      .set("DISPLAY", display)
      .unset("WAYLAND_DISPLAY");
  std::filesystem::create_directories(home / "data");
  std::filesystem::create_directories(home / "cache");
  std::filesystem::create_directories(home / "config");
  std::filesystem::permissions(home, std::filesystem::perms::owner_all);
  return environment;
}

}  // namespace qv::e2e
