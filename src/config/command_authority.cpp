/*
 * Answers whether a caller may run a command by matching its origin and labels against stored
 * grants and denials. check_call picks which calls need a lookup and hands those to
 * resolve_access, which tests records through CommandGrant::matches. Denials are read before
 * grants, and no method here changes the records after construction.
 */
#include "config/command_authority.h"

#include <fmt/format.h>

#include <algorithm>

namespace qv {

namespace {

bool any_matches(const std::vector<GlobPattern>& patterns, std::string_view label) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](const GlobPattern& pattern) { return pattern.matches(label); });
}

}  // namespace

bool CommandGrant::matches(std::string_view window_label, std::string_view webview_label,
                           const ExecutionOrigin& caller) const {
  using Kind = ExecutionOrigin::Kind;
  // Past this branch both sides are remote. A local grant does not admit a remote page, nor the
  // reverse.
  if (origin.kind == Kind::Local || caller.kind == Kind::Local) {
    if (origin.kind != caller.kind) return false;
  } else if (!origin.url_pattern || !origin.url_pattern->matches(caller.url)) {
    // A remote grant without an address pattern admits nobody.
    return false;
  }
  // An empty list matches nothing, so a grant holding just the window pattern main admits a caller
  // in that window whatever its web view's label.
  return any_matches(webview_patterns, webview_label) || any_matches(window_patterns, window_label);
}

std::string command_not_allowed_text(std::string_view command) {
  return fmt::format("Command {} not allowed by ACL", command);
}

CommandAuthority::CommandAuthority(PermissionCatalogue catalogue, AuthorityRecords records)
    : catalogue_(std::move(catalogue)), records_(std::move(records)) {}

std::optional<std::vector<CommandGrant>> CommandAuthority::resolve_access(
    std::string_view command, std::string_view window_label, std::string_view webview_label,
    const ExecutionOrigin& caller) const {
  if (auto denied = records_.denials.find(command); denied != records_.denials.end()) {
    // One matching denial outweighs all grants; a denial for another window or origin is passed
    // over.
    for (const auto& record : denied->second) {
      if (record.matches(window_label, webview_label, caller)) return std::nullopt;
    }
  }
  auto granted = records_.grants.find(command);
  if (granted == records_.grants.end()) return std::nullopt;
  std::vector<CommandGrant> matching;
  for (const auto& record : granted->second) {
    if (record.matches(window_label, webview_label, caller)) matching.push_back(record);
  }
  if (matching.empty()) return std::nullopt;
  return matching;
}

tl::expected<void, std::string> CommandAuthority::check_call(std::string_view command,
                                                             std::string_view window_label,
                                                             std::string_view webview_label,
                                                             const ExecutionOrigin& caller) const {
  const bool facility = command.starts_with("plugin:");
  // Skipping the lookup also skips the denials. A remote page calling one of the program's own
  // commands still goes through it.
  if (!facility && caller.kind == ExecutionOrigin::Kind::Local && !records_.check_app_commands) {
    return {};
  }
  if (resolve_access(command, window_label, webview_label, caller)) return {};
  return tl::unexpected(command_not_allowed_text(command));
}

}  // namespace qv
