/*
 * Checks which commands window main may call and how the authority reaches that decision. The
 * stored grants are first examined as data, then combined with the permission catalogue into a
 * CommandAuthority that is asked about single calls. check_call gives a yes or a refusal text,
 * while resolve_access gives the grant records that matched. The last test builds records by hand
 * to reach denials, web-view patterns, remote origins and checked program commands, which the
 * stored capability does not use.
 */
#include "config/command_authority.h"

#include <gtest/gtest.h>

#include <map>

#include "config/capability.h"

namespace qv {
namespace {

// Only the grants are filled in. Denials, scopes and the flag for program commands keep their
// defaults, which ResolutionGivesTheMatchingRecords checks as empty and false.
CommandAuthority main_authority() {
  auto grants = build_capability_grants();
  EXPECT_TRUE(grants.has_value());
  AuthorityRecords records;
  records.grants = std::move(*grants);
  return CommandAuthority(build_permission_catalogue(), std::move(records));
}

TEST(Capability, StoredGrantsOfWindowMain) {
  auto grants = build_capability_grants();
  ASSERT_TRUE(grants.has_value()) << grants.error();
  EXPECT_EQ(grants->size(), 108u);

  std::size_t records = 0;
  std::map<std::string, int> per_facility;
  // Advances together with the loop below, so each grant must agree with the command list in
  // position as well as in name.
  auto listed = main_window_commands().begin();
  for (const auto& [name, list] : *grants) {
    SCOPED_TRACE(name);
    // Stored in the byte order of the list.
    EXPECT_EQ(name, listed->name);
    ++listed;
    ASSERT_FALSE(list.empty());
    // The version command is the one name with two records. The total below follows from it: 107 *
    // 1 + 2 = 109 records for 108 commands.
    EXPECT_EQ(list.size(), name == "plugin:app|version" ? 2u : 1u);
    records += list.size();
    for (const auto& record : list) {
      EXPECT_EQ(record.origin.kind, ExecutionOrigin::Kind::Local);
      ASSERT_EQ(record.window_patterns.size(), 1u);
      EXPECT_EQ(record.window_patterns[0].text(), "main");
      // Without web-view patterns only the window label can match, which is why a web view called
      // main inside another window is refused further down.
      EXPECT_TRUE(record.webview_patterns.empty());
      EXPECT_FALSE(record.scope_id.has_value());
    }
    ASSERT_TRUE(name.starts_with("plugin:"));
    // Cuts out the text between the prefix and the bar. In "plugin:app|version" the bar is at
    // index 10, so 10 - 7 = 3 characters from index 7 give "app".
    ++per_facility[name.substr(7, name.find('|') - 7)];
  }
  EXPECT_EQ(records, 109u);
  // The counts add up to the 108 granted commands, so a command moved from one facility to another
  // shows up here even when the total stays the same.
  const std::map<std::string, int> expected = {
      {"app", 8},   {"dialog", 2},  {"event", 4},   {"fs", 3},        {"image", 5},
      {"menu", 22}, {"path", 8},    {"process", 1}, {"resources", 1}, {"shell", 1},
      {"tray", 12}, {"updater", 4}, {"webview", 5}, {"window", 32},
  };
  EXPECT_EQ(per_facility, expected);
}

TEST(CommandAuthority, DecidesEachCallOfThePage) {
  const CommandAuthority authority = main_authority();
  const auto local = ExecutionOrigin::local();
  const auto remote = ExecutionOrigin::remote("https://example.com/");
  struct Case {
    const char* name;
    const char* command;
    const char* window;
    const char* webview;
    ExecutionOrigin origin;
    bool allowed;
  };
  // Most rows change one thing against an allowed call: the command, the window or the origin. The
  // desktop_login rows show that a program command needs no grant and no particular window here,
  // only a local page, because check_app_commands is off.
  const Case cases[] = {
      {"file written through a dialog's path", "plugin:fs|write_file", "main", "main", local, true},
      {"window button", "plugin:window|close", "main", "main", local, true},
      {"zoom", "plugin:webview|set_webview_zoom", "main", "main", local, true},
      {"update", "plugin:updater|download_and_install", "main", "main", local, true},
      {"resource release", "plugin:resources|close", "main", "main", local, true},
      {"file reading is not granted", "plugin:fs|read_file", "main", "main", local, false},
      {"no message dialogs", "plugin:dialog|message", "main", "main", local, false},
      {"no exit", "plugin:process|exit", "main", "main", local, false},
      {"no process runner", "plugin:shell|execute", "main", "main", local, false},
      {"no resizing", "plugin:window|set_size", "main", "main", local, false},
      {"unknown facility", "plugin:nothing|close", "main", "main", local, false},
      {"name without its facility", "close", "main", "main", remote, false},
      {"another window", "plugin:window|close", "other", "other", local, false},
      {"web view label alone is not enough", "plugin:window|close", "other", "main", local, false},
      {"remote page", "plugin:window|close", "main", "main", remote, false},
      {"program command from its page", "desktop_login", "main", "main", local, true},
      {"program command from its page, any window", "desktop_login", "other", "other", local, true},
      {"program command from a remote page", "desktop_login", "main", "main", remote, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto decision = authority.check_call(c.command, c.window, c.webview, c.origin);
    EXPECT_EQ(decision.has_value(), c.allowed);
    // The refusal text names the command and not the reason, so an unknown command, a wrong window
    // and a remote page all give the same form of message.
    if (!c.allowed) {
      // The EXPECT above lets the test go on after a mismatch. This stops it before error() is
      // read from a decision that holds no error.
      ASSERT_FALSE(decision.has_value());
      EXPECT_EQ(decision.error(), std::string("Command ") + c.command + " not allowed by ACL");
    }
  }
}

TEST(CommandAuthority, ResolutionGivesTheMatchingRecords) {
  const CommandAuthority authority = main_authority();
  const auto local = ExecutionOrigin::local();
  auto version = authority.resolve_access("plugin:app|version", "main", "main", local);
  ASSERT_TRUE(version.has_value());
  // Both stored records of this command match window main, and all matching records are returned,
  // not just the first.
  EXPECT_EQ(version->size(), 2u);
  auto write = authority.resolve_access("plugin:fs|write_file", "main", "main", local);
  ASSERT_TRUE(write.has_value());
  EXPECT_EQ(write->size(), 1u);
  // The pattern "main" has to cover the whole label. Being a prefix of "mainx" is not enough.
  EXPECT_FALSE(authority.resolve_access("plugin:fs|write_file", "mainx", "mainx", local));

  EXPECT_EQ(authority.catalogue(), build_permission_catalogue());
  EXPECT_TRUE(authority.denials().empty());
  EXPECT_TRUE(authority.command_scopes().empty());
  EXPECT_TRUE(authority.global_scopes().empty());
  EXPECT_FALSE(authority.check_app_commands());
}

// Without a URL pattern the record keeps the default one. Each compile result is dereferenced
// unchecked, so callers must pass valid patterns.
CommandGrant grant(ExecutionOrigin::Kind kind, std::optional<std::string> url_pattern,
                   std::vector<std::string> windows, std::vector<std::string> webviews) {
  CommandGrant record;
  record.origin.kind = kind;
  if (url_pattern) record.origin.url_pattern = *GlobPattern::compile(*url_pattern);
  for (const auto& w : windows) record.window_patterns.push_back(*GlobPattern::compile(w));
  for (const auto& w : webviews) record.webview_patterns.push_back(*GlobPattern::compile(w));
  return record;
}

// The parts of the algorithm this capability leaves unused: denials, web-view patterns, remote
// origins and checked program commands.
TEST(CommandAuthority, DenialsWebviewPatternsAndRemoteOrigins) {
  using Kind = ExecutionOrigin::Kind;
  AuthorityRecords records;
  // Two separate records for one command, one matching by window and one by web view, so the size
  // of a result tells which of them applied.
  records.grants["plugin:window|close"] = {grant(Kind::Local, std::nullopt, {"w-*"}, {}),
                                           grant(Kind::Local, std::nullopt, {}, {"view"})};
  records.grants["plugin:app|name"] = {
      grant(Kind::Remote, "https://*.example.com/*", {"main"}, {})};
  records.grants["own_command"] = {grant(Kind::Local, std::nullopt, {"main"}, {})};
  // The label w-blocked also fits the granted pattern w-*, so the denial and a grant both match
  // the same call.
  records.denials["plugin:window|close"] = {grant(Kind::Local, std::nullopt, {"w-blocked"}, {})};
  records.check_app_commands = true;
  // An empty catalogue is enough, since the decisions below follow from the records alone.
  const CommandAuthority authority(PermissionCatalogue{}, std::move(records));
  const auto local = ExecutionOrigin::local();

  // The window w-1 fits w-*, while the web view x does not fit "view", so one of the two records
  // remains.
  auto by_window = authority.resolve_access("plugin:window|close", "w-1", "x", local);
  ASSERT_TRUE(by_window.has_value());
  EXPECT_EQ(by_window->size(), 1u);
  auto by_webview = authority.resolve_access("plugin:window|close", "x", "view", local);
  ASSERT_TRUE(by_webview.has_value());
  // A record with a web-view pattern can only be the second one. Its window list is empty, so the
  // web-view match alone sufficed.
  EXPECT_EQ(by_webview->front().webview_patterns.size(), 1u);
  // A matching denial wins over a matching grant.
  EXPECT_FALSE(authority.resolve_access("plugin:window|close", "w-blocked", "x", local));

  EXPECT_TRUE(authority.check_call("plugin:app|name", "main", "main",
                                   ExecutionOrigin::remote("https://shop.example.com/page")));
  EXPECT_FALSE(authority.check_call("plugin:app|name", "main", "main",
                                    ExecutionOrigin::remote("https://example.org/page")));
  // The grant is for remote pages only. A local page gets nothing from it, even in the same
  // window.
  EXPECT_FALSE(authority.check_call("plugin:app|name", "main", "main", local));

  // With program commands checked, they need a grant like any other.
  EXPECT_TRUE(authority.check_call("own_command", "main", "main", local));
  // Under the default setting this name would need no grant, as desktop_login shows above. With
  // the flag set, the missing record is enough to refuse it.
  EXPECT_FALSE(authority.check_call("other_command", "main", "main", local));
}

}  // namespace
}  // namespace qv
