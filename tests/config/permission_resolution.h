#pragma once
// Expands a permission or set of the catalogue, through its members, into what it allows and
// denies. The program never does this at run time (its capability is stored resolved); the tests
// use it to prove the stored grants and the catalogue agree.

#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "config/permissions/permission_catalogue.h"

namespace qv::testing {

struct Resolution {
  // Page command names, "plugin:fs|write_file", each once, in order of expansion.
  std::vector<std::string> allowed;
  std::vector<std::string> denied;
  std::vector<Json> allowed_scopes;
  // Allowed entries that name no command of their namespace: they grant nothing.
  std::vector<std::string> not_commands;
};

// "core:app:allow-version", "core:default", "fs:deny-default". Fails on an unknown identifier.
tl::expected<Resolution, std::string> resolve_permission(const PermissionCatalogue& catalogue,
                                                         std::string_view full_identifier);

}  // namespace qv::testing
