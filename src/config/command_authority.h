#pragma once
// Decides, for each facility command the page calls, whether it may run: the capability's grants
// (stored already resolved) and the permission catalogue they came from.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

#include "common/json.h"
#include "config/glob_pattern.h"
#include "config/permissions/permission_catalogue.h"

namespace qv {

// Where a call comes from: the program's own page, or a page at a remote address.
struct ExecutionOrigin {
  enum class Kind { Local, Remote };
  Kind kind = Kind::Local;
  std::string url;  // remote only

  static ExecutionOrigin local() { return {}; }
  static ExecutionOrigin remote(std::string url) { return {Kind::Remote, std::move(url)}; }
};

// The callers a grant admits: the local page, or remote pages whose address matches a pattern.
struct GrantOrigin {
  ExecutionOrigin::Kind kind = ExecutionOrigin::Kind::Local;
  std::optional<GlobPattern> url_pattern;  // remote only
  bool operator==(const GrantOrigin&) const = default;
};

struct CommandGrant {
  GrantOrigin origin;
  std::vector<GlobPattern> window_patterns;
  std::vector<GlobPattern> webview_patterns;
  std::optional<std::uint64_t> scope_id;  // an entry of the authority's command scopes

  // The origin agrees (both local, or both remote with the caller's address matching), and the
  // web view's label matches a web-view pattern or, failing that, the window's label a window
  // pattern.
  bool matches(std::string_view window_label, std::string_view webview_label,
               const ExecutionOrigin& caller) const;
  bool operator==(const CommandGrant&) const = default;
};

// Command name as the page calls it ("plugin:window|close") to its grant records, never empty.
using CapabilityGrants = OrderedTextMap<std::vector<CommandGrant>>;

struct ScopeValues {
  std::vector<Json> allow;
  std::vector<Json> deny;
  bool operator==(const ScopeValues&) const = default;
};

struct AuthorityRecords {
  CapabilityGrants grants;
  CapabilityGrants denials;
  std::map<std::uint64_t, ScopeValues> command_scopes;
  OrderedTextMap<ScopeValues> global_scopes;  // facility name to what applies to all its commands
  // Off: the program's own commands called from its own page are not looked up.
  bool check_app_commands = false;
};

// "Command plugin:fs|read_file not allowed by ACL"
std::string command_not_allowed_text(std::string_view command);

class CommandAuthority {
 public:
  CommandAuthority(PermissionCatalogue catalogue, AuthorityRecords records);

  // The grant records that let this caller run the command, in stored order; nothing when a denial
  // matches the caller, when the command has no grant, or when no record matches.
  std::optional<std::vector<CommandGrant>> resolve_access(std::string_view command,
                                                          std::string_view window_label,
                                                          std::string_view webview_label,
                                                          const ExecutionOrigin& caller) const;

  // Whether a call may run. A facility command ("plugin:" names) runs only when resolve_access
  // finds records; the program's own commands from its own page pass without a lookup while
  // check_app_commands is off, and are looked up like facility commands otherwise. The error is
  // the text the page's call is rejected with.
  tl::expected<void, std::string> check_call(std::string_view command,
                                             std::string_view window_label,
                                             std::string_view webview_label,
                                             const ExecutionOrigin& caller) const;

  const PermissionCatalogue& catalogue() const { return catalogue_; }
  const CapabilityGrants& grants() const { return records_.grants; }
  const CapabilityGrants& denials() const { return records_.denials; }
  const std::map<std::uint64_t, ScopeValues>& command_scopes() const {
    return records_.command_scopes;
  }
  const OrderedTextMap<ScopeValues>& global_scopes() const { return records_.global_scopes; }
  bool check_app_commands() const { return records_.check_app_commands; }

 private:
  PermissionCatalogue catalogue_;
  AuthorityRecords records_;
};

}  // namespace qv
