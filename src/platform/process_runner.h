#pragma once
// The shell's process runner: starts a program with its three standard streams piped and turns
// its output and its end into one ordered stream of events.
//
// Standard output and standard error arrive in pieces that each end at a line break (LF, or a CR
// not followed by LF; the break is kept) or at the end of the stream, so appending the pieces
// reproduces the stream byte for byte. `Terminated` comes only after both streams have ended, and
// nothing comes after it. The child gets the parent's environment plus the variables asked for,
// and no descriptor but its own three standard streams.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <utility>
#include <vector>

namespace qv {

struct ProcessCommand {
  std::filesystem::path program;
  std::vector<std::string> arguments;  // after the program itself
  // Set in the child on top of the parent's environment (an inherited one of the same name is
  // replaced).
  std::vector<std::pair<std::string, std::string>> environment;
};

struct ProcessEvent {
  enum class Kind { Stdout, Stderr, Error, Terminated };
  Kind kind;
  std::string data;              // the piece of output, or the error text
  std::optional<int> exit_code;  // Terminated: none when the child did not exit by itself
};

// The events of one child, in order. Dropping it discards whatever the child still produces.
class ProcessEvents {
 public:
  virtual ~ProcessEvents() = default;
  // Blocks for the next event; nullopt once no more will come.
  virtual std::optional<ProcessEvent> next() = 0;
};

// The child's handle: its standard input and its identity. Dropping it closes the child's
// standard input; it never stops the child.
class ChildProcess {
 public:
  virtual ~ChildProcess() = default;
  // Writes all the bytes, blocking; the error is the runner's description of the failure.
  virtual tl::expected<void, std::string> write(std::string_view bytes) = 0;
  virtual int pid() const = 0;
};

struct SpawnedProcess {
  std::unique_ptr<ChildProcess> child;
  std::unique_ptr<ProcessEvents> events;
};

class ProcessRunner {
 public:
  virtual ~ProcessRunner() = default;
  // The error is the description of why the child could not be started.
  virtual tl::expected<SpawnedProcess, std::string> spawn(const ProcessCommand& command) = 0;
};

// This platform's runner.
std::unique_ptr<ProcessRunner> make_process_runner();

}  // namespace qv
