#pragma once
// A real child process for the tests: its own environment, all three streams piped, the pipes
// close-on-exec so that children started side by side never hold each other's ends.

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::testing {

using Environment = std::map<std::string, std::string>;

struct ChildResult {
  std::optional<int> exit_code;  // none when a signal ended it
  std::string out;
  std::string err;
};

class ChildProcess {
 public:
  ChildProcess(const std::string& program, const std::vector<std::string>& arguments,
               const Environment& environment);
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;
  ~ChildProcess();  // kills and reaps a child still running

  pid_t pid() const { return pid_; }
  void write_stdin(std::string_view bytes);  // while the child reads it
  void close_stdin();
  bool running();
  // Sends the input, closes standard input, reads both outputs to their end and reaps the
  // child; one still running at the deadline is killed and has no exit code.
  ChildResult finish(std::string_view input = {},
                     std::chrono::milliseconds deadline = std::chrono::seconds(60));
  // As finish, but standard input stays open until the child has ended.
  ChildResult wait_with_stdin_open(std::chrono::milliseconds deadline);
  // Reads from standard output until a line break arrives (or the stream ends).
  std::string read_stdout_line();

 private:
  ChildResult collect(std::string_view input, bool close_input, std::chrono::milliseconds deadline);

  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  int err_ = -1;
  std::string out_buffer_;
  std::optional<int> status_;
};

// Runs to the end with the input written and closed.
ChildResult run_child(const std::string& program, const Environment& environment,
                      std::string_view input = {});

}  // namespace qv::testing
