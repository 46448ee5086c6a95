#pragma once
// One run of the credential helper as a function of its inputs: the order of the steps, the
// texts, the exit codes and the limit on the secret. The process edges live in main.cpp.

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>

#include "vault_helper/vault.h"

namespace qv {

inline constexpr std::size_t CREDENTIAL_STDIN_LIMIT = 1'000'000;

// How many searches one List may make before it reports that the vault would not settle.
inline constexpr int VAULT_LIST_SEARCH_LIMIT = 20;

inline constexpr int VAULT_EXIT_OK = 0;
inline constexpr int VAULT_EXIT_FAILED = 1;
inline constexpr int VAULT_EXIT_NOT_FOUND = 3;

inline constexpr char VAULT_ACTION_VARIABLE[] = "QUORVANE_VAULT_ACTION";
inline constexpr char VAULT_RESOURCE_VARIABLE[] = "QUORVANE_VAULT_RESOURCE";
inline constexpr char VAULT_USERNAME_VARIABLE[] = "QUORVANE_VAULT_USERNAME";

// What the run reads from its process: a variable's raw bytes (nullopt when missing), standard
// input to its end (nullopt when reading failed), and the vault once opened.
struct VaultIo {
  std::function<std::optional<std::string>(const char* name)> environment;
  std::function<std::optional<std::string>()> read_stdin;
  std::function<VaultResult<std::unique_ptr<Vault>>()> open_vault;
};

// What the process writes and exits with. Neither text ends with a line break except the
// error line, which carries its one LF.
struct VaultRun {
  int exit_code = VAULT_EXIT_OK;
  std::string output;
  std::string error;
};

VaultRun vault_run(const VaultIo& io);

// The vault's error as inserted into the texts: "message (0xCODE)", or the code alone.
std::string vault_error_text(const VaultError& error);

// The trimmed value, or the text naming the variable.
tl::expected<std::string, std::string> read_env_setting(const VaultIo& io, const char* name);

// The secret exactly as read, or the text saying why it cannot be stored.
tl::expected<std::string, std::string> read_credential_stdin(std::optional<std::string> raw);

// The stored entry, or none; a failing lookup counts as none.
std::unique_ptr<VaultEntry> retrieve_existing(Vault& vault, std::string_view resource,
                                              std::string_view user_name);

std::string list_failed_error();

}  // namespace qv
