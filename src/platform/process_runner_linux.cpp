#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

#include "common/os_error.h"
#include "platform/process_runner.h"
#include "platform/task_runtime.h"

extern char** environ;

namespace qv {
namespace {

constexpr std::size_t kReadChunk = 64 * 1024;
// How long a CR at the end of what has been read waits for an LF to make it CR LF. A lone CR
// (a progress line) is passed on after this.
constexpr int kCrGraceMs = 10;

// A descriptor owned by exactly one object.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept {
    reset(std::exchange(other.fd_, -1));
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { reset(); }

  int get() const { return fd_; }
  void reset(int fd = -1) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
  }

 private:
  int fd_ = -1;
};

struct Pipe {
  UniqueFd read;
  UniqueFd write;
};

// Both ends close-on-exec from the start, so a child started by another run at the same moment
// cannot inherit them, and above the standard streams, so the child's dup2 never lands on one.
tl::expected<Pipe, std::string> make_pipe() {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) return tl::unexpected(os_error_text(errno));
  Pipe pipe{UniqueFd(fds[0]), UniqueFd(fds[1])};
  for (UniqueFd* end : {&pipe.read, &pipe.write}) {
    if (end->get() > 2) continue;
    const int moved = fcntl(end->get(), F_DUPFD_CLOEXEC, 3);
    if (moved < 0) return tl::unexpected(os_error_text(errno));
    end->reset(moved);
  }
  return pipe;
}

// The one queue the readers and the waiter of a child feed.
class EventQueue {
 public:
  void push(ProcessEvent event) {
    std::lock_guard lock(mutex_);
    if (abandoned_) return;
    events_.push_back(std::move(event));
    changed_.notify_all();
  }
  void stream_ended() {
    std::lock_guard lock(mutex_);
    ++ended_streams_;
    changed_.notify_all();
  }
  void wait_for_streams() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return ended_streams_ == 2; });
  }
  void finish() {
    std::lock_guard lock(mutex_);
    finished_ = true;
    changed_.notify_all();
  }
  std::optional<ProcessEvent> next() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !events_.empty() || finished_; });
    if (events_.empty()) return std::nullopt;
    ProcessEvent event = std::move(events_.front());
    events_.pop_front();
    return event;
  }
  // The receiver is gone: what the child still produces is read and dropped.
  void abandon() {
    std::lock_guard lock(mutex_);
    abandoned_ = true;
    events_.clear();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<ProcessEvent> events_;
  int ended_streams_ = 0;
  bool finished_ = false;
  bool abandoned_ = false;
};

// Reads one output pipe to its end, passing it on in pieces that end at a line break.
void read_pieces(const UniqueFd& fd, ProcessEvent::Kind kind, EventQueue& queue) {
  std::string pending;  // read, not yet passed on: holds no line break but maybe a final CR
  std::vector<char> buffer(kReadChunk);
  auto pass_on_all = [&] {
    queue.push(ProcessEvent{kind, std::move(pending), std::nullopt});
    pending.clear();
  };
  for (;;) {
    if (!pending.empty() && pending.back() == '\r') {
      pollfd ready{fd.get(), POLLIN, 0};
      int polled;
      do polled = poll(&ready, 1, kCrGraceMs);
      while (polled < 0 && errno == EINTR);
      if (polled == 0) pass_on_all();
    }
    const ssize_t got = ::read(fd.get(), buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      const int error = errno;
      if (!pending.empty()) pass_on_all();
      queue.push(ProcessEvent{ProcessEvent::Kind::Error, os_error_text(error), std::nullopt});
      break;
    }
    if (got == 0) break;
    std::size_t from = pending.size();
    if (from > 0 && pending.back() == '\r') --from;  // the held CR: is an LF next?
    pending.append(buffer.data(), static_cast<std::size_t>(got));
    std::size_t start = 0;
    for (std::size_t i = from; i < pending.size(); ++i) {
      const char c = pending[i];
      if (c != '\n' && (c != '\r' || i + 1 == pending.size() || pending[i + 1] == '\n')) continue;
      if (start == 0 && i + 1 == pending.size()) {
        pass_on_all();  // the common case, one whole line: no copy
        break;
      }
      queue.push(ProcessEvent{kind, pending.substr(start, i + 1 - start), std::nullopt});
      start = i + 1;
    }
    if (start > 0) pending.erase(0, start);
  }
  if (!pending.empty()) pass_on_all();
  queue.stream_ended();
}

// Reaps the child; `Terminated` goes out only once both output streams have ended.
void wait_for_child(pid_t pid, EventQueue& queue) {
  int status = 0;
  pid_t reaped;
  do reaped = waitpid(pid, &status, 0);
  while (reaped < 0 && errno == EINTR);
  const int error = errno;
  queue.wait_for_streams();
  if (reaped < 0) {
    queue.push(ProcessEvent{ProcessEvent::Kind::Error, os_error_text(error), std::nullopt});
  } else {
    std::optional<int> code;
    if (WIFEXITED(status)) code = WEXITSTATUS(status);
    queue.push(ProcessEvent{ProcessEvent::Kind::Terminated, {}, code});
  }
  queue.finish();
}

// While it lives, a SIGPIPE raised by this thread's write stays pending instead of ending the
// process; one that the write raised is taken back before the thread's mask is restored.
class SigpipeBlock {
 public:
  SigpipeBlock() {
    sigemptyset(&pipe_);
    sigaddset(&pipe_, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_, &previous_);
    was_pending_ = is_pending();
  }
  ~SigpipeBlock() {
    if (!was_pending_ && is_pending()) {
      const timespec now{0, 0};
      sigtimedwait(&pipe_, nullptr, &now);
    }
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  SigpipeBlock(const SigpipeBlock&) = delete;
  SigpipeBlock& operator=(const SigpipeBlock&) = delete;

 private:
  bool is_pending() {
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, SIGPIPE) == 1;
  }
  sigset_t pipe_;
  sigset_t previous_;
  bool was_pending_ = false;
};

class LinuxChild : public ChildProcess {
 public:
  LinuxChild(UniqueFd stdin_fd, pid_t pid) : stdin_(std::move(stdin_fd)), pid_(pid) {}

  tl::expected<void, std::string> write(std::string_view bytes) override {
    SigpipeBlock block;
    while (!bytes.empty()) {
      const ssize_t wrote = ::write(stdin_.get(), bytes.data(), bytes.size());
      if (wrote < 0) {
        if (errno == EINTR) continue;
        return tl::unexpected(os_error_text(errno));
      }
      bytes.remove_prefix(static_cast<std::size_t>(wrote));
    }
    return {};
  }
  int pid() const override { return pid_; }

 private:
  UniqueFd stdin_;
  pid_t pid_;
};

class LinuxEvents : public ProcessEvents {
 public:
  explicit LinuxEvents(std::shared_ptr<EventQueue> queue) : queue_(std::move(queue)) {}
  ~LinuxEvents() override { queue_->abandon(); }
  std::optional<ProcessEvent> next() override { return queue_->next(); }

 private:
  std::shared_ptr<EventQueue> queue_;
};

// The parent's environment with the command's variables set on top.
std::vector<std::string> child_environment(const ProcessCommand& command) {
  std::vector<std::string> entries;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    const std::string_view text = *entry;
    const std::string_view name = text.substr(0, text.find('='));
    bool replaced = false;
    for (const auto& [added, value] : command.environment) replaced |= name == added;
    if (!replaced) entries.emplace_back(text);
  }
  for (const auto& [name, value] : command.environment) entries.push_back(name + "=" + value);
  return entries;
}

std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> list;
  list.reserve(texts.size() + 1);
  for (auto& text : texts) list.push_back(text.data());
  list.push_back(nullptr);
  return list;
}

class SpawnSettings {
 public:
  SpawnSettings() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnSettings() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  SpawnSettings(const SpawnSettings&) = delete;
  SpawnSettings& operator=(const SpawnSettings&) = delete;

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
};

bool holds_nul(const ProcessCommand& command) {
  const auto has_nul = [](std::string_view text) {
    return text.find('\0') != std::string_view::npos;
  };
  if (has_nul(command.program.native())) return true;
  for (const auto& argument : command.arguments)
    if (has_nul(argument)) return true;
  for (const auto& [name, value] : command.environment)
    if (has_nul(name) || has_nul(value)) return true;
  return false;
}

class LinuxProcessRunner : public ProcessRunner {
 public:
  LinuxProcessRunner() : io_("qv-process") {}

  tl::expected<SpawnedProcess, std::string> spawn(const ProcessCommand& command) override {
    // A C string ends at its first NUL: such a text would reach the child cut short, meaning
    // something else than what was asked.
    if (holds_nul(command)) return tl::unexpected(os_error_text(EINVAL));
    auto input = make_pipe();
    if (!input) return tl::unexpected(input.error());
    auto output = make_pipe();
    if (!output) return tl::unexpected(output.error());
    auto errors = make_pipe();
    if (!errors) return tl::unexpected(errors.error());

    std::vector<std::string> argument_texts{command.program.string()};
    argument_texts.insert(argument_texts.end(), command.arguments.begin(), command.arguments.end());
    std::vector<std::string> environment_texts = child_environment(command);
    auto argv = pointers(argument_texts);
    auto envp = pointers(environment_texts);

    SpawnSettings settings;
    posix_spawn_file_actions_adddup2(&settings.actions, input->read.get(), 0);
    posix_spawn_file_actions_adddup2(&settings.actions, output->write.get(), 1);
    posix_spawn_file_actions_adddup2(&settings.actions, errors->write.get(), 2);
    // Whatever else is open here, close-on-exec or not, stays out of the child.
    posix_spawn_file_actions_addclosefrom_np(&settings.actions, 3);
    // The child starts with no signal blocked and SIGPIPE at its default, whatever the thread
    // that starts it has set.
    sigset_t none;
    sigemptyset(&none);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    posix_spawnattr_setsigmask(&settings.attributes, &none);
    posix_spawnattr_setsigdefault(&settings.attributes, &defaults);
    posix_spawnattr_setflags(&settings.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = -1;
    const int failed = posix_spawn(&pid, argument_texts.front().c_str(), &settings.actions,
                                   &settings.attributes, argv.data(), envp.data());
    if (failed != 0) return tl::unexpected(os_error_text(failed));

    input->read.reset();
    output->write.reset();
    errors->write.reset();
    auto queue = std::make_shared<EventQueue>();
    // Each pipe gets a thread of its own and the child a waiter, for as long as they last; the
    // threads come from a pool because starting three per child costs more than the child's
    // own start on a busy machine. A child may outlive its run (its stream given up early): its
    // jobs go on draining and reaping it, owning only the queue and their pipe.
    auto out = std::make_shared<UniqueFd>(std::move(output->read));
    auto err = std::make_shared<UniqueFd>(std::move(errors->read));
    std::function<void()> jobs[] = {
        [out, queue] { read_pieces(*out, ProcessEvent::Kind::Stdout, *queue); },
        [err, queue] { read_pieces(*err, ProcessEvent::Kind::Stderr, *queue); },
        [pid, queue] { wait_for_child(pid, *queue); },
    };
    for (auto& job : jobs) {
      auto posted = io_.post(std::move(job));
      if (posted) continue;
      // Without its readers and its waiter nobody would drain or reap the child, so a start
      // that cannot have them is no start: the child is ended and reaped here (the waiter,
      // posted last, is never running by then).
      ::kill(pid, SIGKILL);
      int status = 0;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      return tl::unexpected(os_error_text(posted.error().value()));
    }
    return SpawnedProcess{std::make_unique<LinuxChild>(std::move(input->write), pid),
                          std::make_unique<LinuxEvents>(std::move(queue))};
  }

 private:
  ElasticPool io_;
};

}  // namespace

std::unique_ptr<ProcessRunner> make_process_runner() {
  return std::make_unique<LinuxProcessRunner>();
}

}  // namespace qv
