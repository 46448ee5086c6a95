#pragma once
// The credential vault as the helper's protocol sees it: one entry per (resource, user name).
// The steps mirror the vault's own operations, so the protocol can tell which one failed.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

namespace qv {

// A failure as the vault reports it: its message (possibly empty) and its numeric code. `gone`
// marks a failure that only says the entry no longer exists (another run removed it first).
struct VaultError {
  std::string message;
  std::uint32_t code = 0;
  bool gone = false;
};

template <typename T>
using VaultResult = tl::expected<T, VaultError>;

// One credential known to a back end: found in the vault or prepared for adding.
class VaultEntry {
 public:
  virtual ~VaultEntry() = default;
};

class Vault {
 public:
  virtual ~Vault() = default;

  // The stored entry for (resource, user name); a null pointer when there is none.
  virtual VaultResult<std::unique_ptr<VaultEntry>> retrieve(std::string_view resource,
                                                            std::string_view user_name) = 0;
  // Makes the entry's password readable (unlocks and fetches it).
  virtual VaultResult<void> retrieve_password(VaultEntry& entry) = 0;
  // The fetched password's bytes; the protocol replaces invalid UTF-8.
  virtual VaultResult<std::string> password(VaultEntry& entry) = 0;
  // Fails with `gone` set when the entry had already left the vault.
  virtual VaultResult<void> remove(VaultEntry& entry) = 0;
  virtual VaultResult<std::unique_ptr<VaultEntry>> create_credential(std::string_view resource,
                                                                     std::string_view user_name,
                                                                     std::string_view password) = 0;
  virtual VaultResult<void> add(VaultEntry& entry) = 0;
  // Every entry under the resource, in the vault's order; elements may be null.
  virtual VaultResult<std::vector<std::unique_ptr<VaultEntry>>> find_all_by_resource(
      std::string_view resource) = 0;
  virtual VaultResult<std::string> user_name(VaultEntry& entry) = 0;
};

}  // namespace qv
