#pragma once
// The credential vault on this platform: the Secret Service on the session bus, reached through
// libsecret. Each entry is one item of our schema, keyed by its resource and user name.

#include <memory>

#include "vault_helper/vault.h"

namespace qv {

inline constexpr char CREDENTIAL_SCHEMA_NAME[] = "com.quorvane.desktop.Credential";
inline constexpr char CREDENTIAL_RESOURCE_ATTRIBUTE[] = "resource";
inline constexpr char CREDENTIAL_USERNAME_ATTRIBUTE[] = "username";

// Connects to the service and opens a session with it; failing to reach it is the vault
// failing to open.
VaultResult<std::unique_ptr<Vault>> open_secret_service_vault();

}  // namespace qv
