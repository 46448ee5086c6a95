/*
 * Starts a program with piped standard streams and an explicit environment, then exchanges bytes
 * with it until it ends. The constructor spawns the child and keeps the parent's three pipe ends;
 * write_stdin, read_stdout_line and running allow a stepwise talk, after which finish or
 * wait_with_stdin_open hands over to collect, which drains both outputs and reaps. A descriptor of
 * -1 means closed, and status_ is filled once the child is reaped, which stops a second wait on
 * the same pid. Output read ahead stays in out_buffer_ and becomes the start of the collected
 * output.
 */
#include "vault_helper/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace qv::testing {
namespace {

void close_fd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

void make_pipe(int ends[2]) {
  if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error(std::strerror(errno));
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
                           const Environment& environment) {
  // A child that stops reading must not kill the test with SIGPIPE.
  ::signal(SIGPIPE, SIG_IGN);
  int in[2], out[2], err[2];
  make_pipe(in);
  make_pipe(out);
  make_pipe(err);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // dup2 leaves the three standard streams open across exec; every other end is close-on-exec.
  posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);

  std::vector<std::string> argv_text{program};
  argv_text.insert(argv_text.end(), arguments.begin(), arguments.end());
  // The pointers are taken after argv_text is complete, since a growing vector would move its
  // strings and leave them dangling.
  std::vector<char*> argv;
  for (auto& a : argv_text) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> env_text;
  for (const auto& [name, value] : environment) env_text.push_back(name + "=" + value);
  std::vector<char*> envp;
  for (auto& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);

  // The child gets exactly the variables in envp, while a program name without a slash is looked
  // up in the parent's PATH. The result is an error number; errno is not used.
  const int failed =
      ::posix_spawnp(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  // The parent must drop its copies of the child's ends, or its reads on out_ and err_ would never
  // reach the end of the stream.
  posix_spawn_file_actions_destroy(&actions);
  ::close(in[0]);
  ::close(out[1]);
  ::close(err[1]);
  in_ = in[1];
  out_ = out[0];
  err_ = err[0];
  // A throwing constructor runs no destructor, so the descriptors are closed here.
  if (failed != 0) {
    pid_ = -1;
    close_fd(in_);
    close_fd(out_);
    close_fd(err_);
    throw std::runtime_error("cannot start " + program + ": " + std::strerror(failed));
  }
}

ChildProcess::~ChildProcess() {
  close_fd(in_);
  close_fd(out_);
  close_fd(err_);
  if (pid_ > 0 && !status_) {
    ::kill(pid_, SIGKILL);
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
  }
}

void ChildProcess::write_stdin(std::string_view bytes) {
  while (!bytes.empty() && in_ >= 0) {
    const ssize_t put = ::write(in_, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return;  // the child stopped reading
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
}

void ChildProcess::close_stdin() { close_fd(in_); }

bool ChildProcess::running() {
  // A child can be reaped once, so the status is kept for collect and the destructor.
  if (status_) return false;
  int status = 0;
  const pid_t done = ::waitpid(pid_, &status, WNOHANG);
  if (done == pid_) {
    status_ = status;
    return false;
  }
  return true;
}

// A read may bring more than one line: from "a\nb" this returns "a\n" and keeps "b" for the next
// call or for collect. At the end of the stream the unfinished rest is returned, then empty
// strings.
std::string ChildProcess::read_stdout_line() {
  char buffer[4096];
  while (out_buffer_.find('\n') == std::string::npos && out_ >= 0) {
    const ssize_t got = ::read(out_, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      close_fd(out_);
      break;
    }
    out_buffer_.append(buffer, static_cast<std::size_t>(got));
  }
  const auto end = out_buffer_.find('\n');
  const auto length = end == std::string::npos ? out_buffer_.size() : end + 1;
  std::string line = out_buffer_.substr(0, length);
  out_buffer_.erase(0, length);
  return line;
}

ChildResult ChildProcess::finish(std::string_view input, std::chrono::milliseconds deadline) {
  return collect(input, true, deadline);
}

ChildResult ChildProcess::wait_with_stdin_open(std::chrono::milliseconds deadline) {
  return collect({}, false, deadline);
}

ChildResult ChildProcess::collect(std::string_view input, bool close_input,
                                  std::chrono::milliseconds deadline) {
  const auto give_up = std::chrono::steady_clock::now() + deadline;
  ChildResult result;
  result.out = std::move(out_buffer_);
  out_buffer_.clear();
  // With nothing to send, no write below would ever close the pipe, so the child gets its end of
  // input here.
  if (close_input && input.empty()) close_fd(in_);
  // poll promises room for some bytes, not for all of the input; a blocking write of a large rest
  // could stall while the child waits for its output to be read.
  if (in_ >= 0) ::fcntl(in_, F_SETFL, ::fcntl(in_, F_GETFL) | O_NONBLOCK);
  const bool writing = close_input;
  // Write and read together: a child may answer before it has read everything, or not read.
  while (out_ >= 0 || err_ >= 0 || (writing && in_ >= 0)) {
    pollfd fds[3];
    int* owners[3];
    nfds_t count = 0;
    for (int* fd : {&in_, &out_, &err_}) {
      if (*fd < 0 || (fd == &in_ && !writing)) continue;
      fds[count] = {*fd, static_cast<short>(fd == &in_ ? POLLOUT : POLLIN), 0};
      owners[count++] = fd;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        give_up - std::chrono::steady_clock::now());
    // A negative time-out would make poll wait for ever, so 50 ms past the deadline counts as 0.
    const int ready = ::poll(fds, count, static_cast<int>(std::max<long>(left.count(), 0)));
    if (ready < 0) {
      if (errno == EINTR) continue;
      throw std::runtime_error(std::strerror(errno));
    }
    // A child ended by this signal is reaped below and leaves exit_code empty.
    if (ready == 0) {
      ::kill(pid_, SIGKILL);
      close_fd(in_);
      close_fd(out_);
      close_fd(err_);
      break;
    }
    for (nfds_t i = 0; i < count; ++i) {
      if (fds[i].revents == 0) continue;
      int& fd = *owners[i];
      if (&fd == &in_) {
        const ssize_t put = ::write(in_, input.data(), input.size());
        if (put < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (put < 0) {
          close_fd(in_);  // the child closed its end
          continue;
        }
        input.remove_prefix(static_cast<std::size_t>(put));
        if (input.empty()) close_fd(in_);
        continue;
      }
      std::string& sink = &fd == &out_ ? result.out : result.err;
      char buffer[65536];
      const ssize_t got = ::read(fd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) {
        close_fd(fd);
        continue;
      }
      sink.append(buffer, static_cast<std::size_t>(got));
    }
  }
  if (!status_) {
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    status_ = status;
  }
  close_fd(in_);
  if (WIFEXITED(*status_)) result.exit_code = WEXITSTATUS(*status_);
  return result;
}

ChildResult run_child(const std::string& program, const Environment& environment,
                      std::string_view input) {
  ChildProcess child(program, {}, environment);
  return child.finish(input);
}

}  // namespace qv::testing
