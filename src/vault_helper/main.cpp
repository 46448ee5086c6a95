// Quorvane-Credencial: one credential action per run, told by environment variables and, for
// storing, by standard input; the answer on standard output, a failure as one line on standard
// error, the outcome in the exit code.

#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "vault_helper/secret_service_vault.h"
#include "vault_helper/vault_protocol.h"

namespace {

std::optional<std::string> read_environment(const char* name) {
  const char* value = std::getenv(name);
  if (!value) return std::nullopt;
  return std::string(value);
}

// Reads until the end of the input: whoever starts the helper closes it when the secret is out.
std::optional<std::string> read_all_stdin() {
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got == 0) return bytes;
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::nullopt;
    }
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t put = ::write(fd, bytes.data(), bytes.size());
    if (put < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(put));
  }
  return true;
}

int vault_main() {
  // A reader that went away must not turn a failed answer into a kill by signal.
  std::signal(SIGPIPE, SIG_IGN);
  const qv::VaultIo io{read_environment, read_all_stdin, qv::open_secret_service_vault};
  const qv::VaultRun run = qv::vault_run(io);
  // An answer that did not reach the reader in full is not a success.
  if (!write_all(STDOUT_FILENO, run.output)) return qv::VAULT_EXIT_FAILED;
  write_all(STDERR_FILENO, run.error);
  return run.exit_code;
}

}  // namespace

int main() { return vault_main(); }
