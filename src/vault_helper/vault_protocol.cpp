#include "vault_helper/vault_protocol.h"

#include <fmt/format.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <set>
#include <vector>

#include "common/json.h"
#include "common/text.h"

namespace qv {
namespace {

constexpr char kMissingSetting[] = "Configuração nativa ausente: {}.";
constexpr char kOpenFailed[] = "Não foi possível abrir o Cofre do Windows: {}";
constexpr char kInvalidAction[] = "Ação nativa de credencial inválida.";
constexpr char kReleaseFailed[] = "Não foi possível liberar a credencial local: {}";
constexpr char kReadFailed[] = "Não foi possível ler a credencial local: {}";
constexpr char kStdinUnreadable[] = "Não foi possível ler a credencial recebida.";
constexpr char kStdinBlank[] = "A credencial recebida está vazia.";
constexpr char kStdinTooLong[] = "A credencial recebida excede o limite permitido.";
constexpr char kReplaceFailed[] = "Não foi possível substituir a credencial local: {}";
constexpr char kPrepareFailed[] = "Não foi possível preparar a credencial local: {}";
constexpr char kSaveFailed[] = "Não foi possível salvar a credencial local: {}";
constexpr char kRemoveFailed[] = "Não foi possível remover a credencial local: {}";
constexpr char kListFailed[] = "Não foi possível listar as credenciais locais.";

VaultRun failed(std::string text) {
  text += '\n';
  return VaultRun{VAULT_EXIT_FAILED, {}, std::move(text)};
}

VaultRun failed(const char* format, const VaultError& error) {
  return failed(fmt::format(fmt::runtime(format), vault_error_text(error)));
}

// Removing an entry that another run removed first has the outcome asked for.
bool removed_or_gone(const VaultResult<void>& removed) { return removed || removed.error().gone; }

VaultRun run_get(const VaultIo& io, Vault& vault, const std::string& resource) {
  auto user = read_env_setting(io, VAULT_USERNAME_VARIABLE);
  if (!user) return failed(user.error());
  auto entry = retrieve_existing(vault, resource, *user);
  if (!entry) return VaultRun{VAULT_EXIT_NOT_FOUND, {}, {}};
  if (auto released = vault.retrieve_password(*entry); !released) {
    return failed(kReleaseFailed, released.error());
  }
  auto password = vault.password(*entry);
  if (!password) return failed(kReadFailed, password.error());
  return VaultRun{VAULT_EXIT_OK, decode_utf8_lossy(*password), {}};
}

VaultRun run_set(const VaultIo& io, Vault& vault, const std::string& resource) {
  // The user name is checked before standard input is read.
  auto user = read_env_setting(io, VAULT_USERNAME_VARIABLE);
  if (!user) return failed(user.error());
  auto secret = read_credential_stdin(io.read_stdin());
  if (!secret) return failed(secret.error());
  // Replacing is removing and then adding: if adding fails, the old entry is already gone. Runs
  // that replace one entry at once may find the same old item; whichever adds last wins.
  if (auto existing = retrieve_existing(vault, resource, *user)) {
    if (auto removed = vault.remove(*existing); !removed_or_gone(removed)) {
      return failed(kReplaceFailed, removed.error());
    }
  }
  auto credential = vault.create_credential(resource, *user, *secret);
  if (!credential) return failed(kPrepareFailed, credential.error());
  if (auto added = vault.add(**credential); !added) return failed(kSaveFailed, added.error());
  return VaultRun{};
}

VaultRun run_remove(const VaultIo& io, Vault& vault, const std::string& resource) {
  auto user = read_env_setting(io, VAULT_USERNAME_VARIABLE);
  if (!user) return failed(user.error());
  if (auto existing = retrieve_existing(vault, resource, *user)) {
    if (auto removed = vault.remove(*existing); !removed_or_gone(removed)) {
      return failed(kRemoveFailed, removed.error());
    }
  }
  return VaultRun{};
}

// The user names one search finds, in the vault's order; an element that cannot be read is left
// out. Nullopt when the search itself failed.
std::optional<std::vector<std::string>> search_user_names(Vault& vault,
                                                          const std::string& resource) {
  auto entries = vault.find_all_by_resource(resource);
  if (!entries) return std::nullopt;
  std::vector<std::string> names;
  for (auto& entry : *entries) {
    if (!entry) continue;
    if (auto name = vault.user_name(*entry)) names.push_back(std::move(*name));
  }
  return names;
}

// Whether `later` lost nothing of `earlier` that is still in the vault: a name missing from it
// must be one the vault no longer holds (a lookup that fails proves nothing).
bool lost_nothing(Vault& vault, const std::string& resource, const std::vector<std::string>& later,
                  const std::vector<std::string>& earlier) {
  const std::set<std::string> found(later.begin(), later.end());
  return std::all_of(earlier.begin(), earlier.end(), [&](const std::string& name) {
    if (found.count(name)) return true;
    auto still = vault.retrieve(resource, name);
    return still && !*still;
  });
}

// Never reads a password; a resource without entries is an empty list (the back end finds
// none without failing). A search that raced a removal is no answer: it fails when an item it
// found is gone before it is read, and a busy service can answer one short. So a search is
// answered only once it is confirmed against the one before: whatever that one saw is either
// still found or gone from the vault (entries that arrived in between are taken). Searches that
// never settle are reported, never answered as "none".
VaultRun run_list(Vault& vault, const std::string& resource) {
  std::optional<std::vector<std::string>> previous;
  for (int search = 0; search < VAULT_LIST_SEARCH_LIMIT; ++search) {
    auto names = search_user_names(vault, resource);
    if (!names) continue;
    if (previous && lost_nothing(vault, resource, *names, *previous)) {
      Json answer = Json::array();
      for (const auto& name : *names) answer.push_back(decode_utf8_lossy(name));
      try {
        return VaultRun{VAULT_EXIT_OK, write_json(answer), {}};
      } catch (const std::exception&) {
        return failed(list_failed_error());
      }
    }
    previous = std::move(names);
  }
  return failed(list_failed_error());
}

}  // namespace

std::string vault_error_text(const VaultError& error) {
  const auto message = trim_white_space(error.message);
  if (message.empty()) return fmt::format("0x{:08X}", error.code);
  return fmt::format("{} (0x{:08X})", message, error.code);
}

tl::expected<std::string, std::string> read_env_setting(const VaultIo& io, const char* name) {
  auto raw = io.environment(name);
  if (raw && is_valid_utf8(*raw)) {
    auto value = trim_white_space(*raw);
    if (!value.empty()) return std::string(value);
  }
  return tl::unexpected(fmt::format(fmt::runtime(kMissingSetting), name));
}

tl::expected<std::string, std::string> read_credential_stdin(std::optional<std::string> raw) {
  if (!raw || !is_valid_utf8(*raw)) return tl::unexpected(std::string(kStdinUnreadable));
  // Blank comes before the length, so a long run of white space is reported as blank.
  if (trim_white_space(*raw).empty()) return tl::unexpected(std::string(kStdinBlank));
  if (raw->size() > CREDENTIAL_STDIN_LIMIT) return tl::unexpected(std::string(kStdinTooLong));
  return std::move(*raw);
}

std::unique_ptr<VaultEntry> retrieve_existing(Vault& vault, std::string_view resource,
                                              std::string_view user_name) {
  auto found = vault.retrieve(resource, user_name);
  if (!found) return nullptr;
  return std::move(*found);
}

std::string list_failed_error() { return kListFailed; }

VaultRun vault_run(const VaultIo& io) {
  auto action = read_env_setting(io, VAULT_ACTION_VARIABLE);
  if (!action) return failed(action.error());
  auto resource = read_env_setting(io, VAULT_RESOURCE_VARIABLE);
  if (!resource) return failed(resource.error());
  // The vault is opened before the action is examined, so an unreachable vault is reported
  // even for an unknown action.
  auto vault = io.open_vault();
  if (!vault) return failed(kOpenFailed, vault.error());
  if (*action == "Get") return run_get(io, **vault, *resource);
  if (*action == "Set") return run_set(io, **vault, *resource);
  if (*action == "List") return run_list(**vault, *resource);
  if (*action == "Remove") return run_remove(io, **vault, *resource);
  return failed(kInvalidAction);
}

}  // namespace qv
