/*
 * Runs a Node script as a child process, follows its log from its standard output and ends it
 * again. The constructor spawns the child with piped standard input and output, starts the reader
 * thread and blocks until that thread has seen a port. From then on the reader adds requests while
 * the test asks for copies of them. The mutex guards what the reader writes: the port, the request
 * list and the end-of-log flag.
 */
#include "release_server.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <stdexcept>
#include <utility>

extern char** environ;

namespace qv::testing {

namespace fs = std::filesystem;

TestCertificates make_test_certificates(const fs::path& folder) {
  const std::string command =
      std::string("'") + QV_MAKE_TEST_CA_SCRIPT + "' '" + folder.string() + "'";
  if (std::system(command.c_str()) != 0) throw std::runtime_error("make-test-ca.sh failed");
  return {folder / "ca.pem", folder / "server.pem", folder / "server-key.pem"};
}

ReleaseServer::ReleaseServer(const fs::path& root, const TestCertificates& tls,
                             const std::vector<std::string>& faults) {
  std::vector<std::string> args = {QV_NODE_PROGRAM,
                                   QV_RELEASE_SERVER_SCRIPT,
                                   "--root",
                                   root.string(),
                                   "--cert",
                                   tls.server_cert.string(),
                                   "--key",
                                   tls.server_key.string(),
                                   "--exit-on-stdin-close"};
  for (const auto& fault : faults) {
    args.push_back("--fault");
    args.push_back(fault);
  }
  // These pointers lead into the strings of args, so args must not change or go away before the
  // spawn. The null pointer ends the list, as exec requires.
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  // Close-on-exec, so that no other child started meanwhile holds the server's pipes.
  int in[2], out[2];
  if (::pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  if (::pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe failed");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // dup2 gives the child copies without the close-on-exec flag, so its standard input and output
  // survive the exec while the original pipe ends close.
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  const int spawned = ::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  stdin_ = in[1];
  stdout_ = out[0];
  // posix_spawn returns its error number. The destructor does not run when a constructor throws,
  // so both remaining pipe ends are closed here.
  if (spawned != 0) {
    pid_ = -1;
    ::close(stdin_);
    ::close(stdout_);
    throw std::runtime_error("the release server could not be started");
  }
  reader_ = std::thread([this] { read_log(); });

  std::unique_lock lock(mutex_);
  changed_.wait_for(lock, std::chrono::seconds(30), [&] { return port_ != 0 || log_ended_; });
  if (port_ == 0) {
    // The reader takes the mutex before it finishes and stop() joins the reader, so holding the
    // lock here would deadlock. stop() is called by hand because the destructor will not run.
    lock.unlock();
    stop();
    throw std::runtime_error("the release server did not start listening");
  }
}

ReleaseServer::~ReleaseServer() { stop(); }

std::string ReleaseServer::url() const {
  return "https://127.0.0.1:" + std::to_string(port_) + "/";
}

// Ending the child closes its end of the log pipe, which lets the reader see end of file and be
// joined. stdout_ is closed after the join because the reader still uses it. Each handle is reset
// once released, so a second call does nothing.
void ReleaseServer::stop() {
  if (pid_ > 0) {
    ::kill(pid_, SIGTERM);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    pid_ = -1;
  }
  if (stdin_ >= 0) ::close(std::exchange(stdin_, -1));
  if (reader_.joinable()) reader_.join();
  if (stdout_ >= 0) ::close(std::exchange(stdout_, -1));
}

std::vector<Json> ReleaseServer::requests() {
  std::lock_guard lock(mutex_);
  return requests_;
}

void ReleaseServer::read_log() {
  std::string pending;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(stdout_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    pending.append(buffer, static_cast<std::size_t>(got));
    // One read can bring several lines or part of one. From "A\nB" line A is handled and B waits
    // in pending for the rest. The line is parsed before the erase because the view points into
    // pending.
    for (auto end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
      auto record = parse_single_json(std::string_view(pending).substr(0, end));
      pending.erase(0, end + 1);
      if (!record || !record->is_object()) continue;
      std::lock_guard lock(mutex_);
      if (record->value("event", "") == "listening") port_ = record->value("port", 0);
      if (record->value("event", "") == "request") requests_.push_back(*record);
      changed_.notify_all();
    }
  }
  // Wakes a constructor still waiting for the port, so a child that dies early fails at once and
  // not after 30 seconds.
  std::lock_guard lock(mutex_);
  log_ended_ = true;
  changed_.notify_all();
}

}  // namespace qv::testing
