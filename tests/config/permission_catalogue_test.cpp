/*
 * Checks the permission catalogue, a map from namespace to manifest, where each manifest holds
 * single permissions, permission sets and a default set. Some tests look at the stored data: its
 * order, its counts and the naming rules that link an identifier to its commands or folders.
 * Others pass identifiers to resolve_permission and compare the commands and scopes that come out.
 * The file system namespace gets tests of its own, because its sets pair a command group with a
 * folder scope. Many expected totals depend on one another, so adding one permission usually means
 * changing several of them.
 */
#include "config/permissions/permission_catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

#include "permission_resolution.h"

namespace qv {
namespace {

TEST(OrderedTextMap, BytewiseWithTheShorterKeyFirst) {
  OrderedTextMap<int> map;
  // The keys go in unsorted. "\xC3\xA9" is a two-byte UTF-8 letter; a comparison of signed chars
  // would see its first byte as negative and put it before "Z". "Z" (0x5A) comes before every
  // lowercase key, and "core" before the longer keys that begin with it.
  for (const char* key : {"dialog", "core:window", "core:app", "core", "\xC3\xA9", "z", "Z"})
    map[key] = 0;
  std::vector<std::string> keys;
  for (const auto& [key, value] : map) keys.push_back(key);
  // Bytes above 0x7F sort after every ASCII byte.
  const std::vector<std::string> expected = {"Z",      "core", "core:app", "core:window",
                                             "dialog", "z",    "\xC3\xA9"};
  EXPECT_EQ(keys, expected);
}

TEST(PermissionCatalogue, CoreNamespace) {
  const PermissionCatalogue catalogue = build_permission_catalogue();
  ASSERT_TRUE(catalogue.contains("core"));
  const PermissionManifest& core = catalogue.at("core");
  // This namespace has no permissions of its own. It exists only for its default set, which points
  // to the default sets of nine other namespaces.
  EXPECT_TRUE(core.permissions.empty());
  EXPECT_TRUE(core.permission_sets.empty());
  EXPECT_FALSE(core.global_scope_schema.has_value());
  ASSERT_TRUE(core.default_set.has_value());
  EXPECT_EQ(core.default_set->identifier, "default");
  EXPECT_EQ(core.default_set->description, "");
  const std::vector<std::string> members = {
      "core:path:default",      "core:event:default", "core:window:default",
      "core:webview:default",   "core:app:default",   "core:image:default",
      "core:resources:default", "core:menu:default",  "core:tray:default",
  };
  // Vectors compare element by element, so the stored order of the members is checked too, and
  // that order is not alphabetical.
  EXPECT_EQ(core.default_set->members, members);
}

// What holds for every manifest of the catalogue, whatever its content.
TEST(PermissionCatalogue, EveryManifestKeepsTheModelsRules) {
  const PermissionCatalogue catalogue = build_permission_catalogue();
  for (const auto& [name, manifest] : catalogue) {
    SCOPED_TRACE(name);
    // The checks below dereference default_set, so a manifest without one has to end the test
    // here.
    ASSERT_TRUE(manifest.default_set.has_value());
    EXPECT_EQ(manifest.default_set->identifier, "default");
    EXPECT_EQ(manifest.default_set->description, "");
    EXPECT_FALSE(manifest.default_set->members.empty());
    EXPECT_FALSE(manifest.global_scope_schema.has_value());
    for (const auto& [key, permission] : manifest.permissions) {
      EXPECT_EQ(key, permission.identifier);
      // The name "default" is kept for default_set, which lies outside both maps. An entry with
      // that key would make an identifier such as "fs:default" ambiguous.
      EXPECT_NE(key, "default");
      // Permissions and sets share one space of names. A set refers to its members by bare name,
      // so a key present in both maps could mean two things.
      EXPECT_FALSE(manifest.permission_sets.contains(key)) << key;
      EXPECT_FALSE(permission.version || permission.description || permission.denied_scopes ||
                   permission.platforms)
          << key;
    }
    for (const auto& [key, set] : manifest.permission_sets) {
      EXPECT_EQ(key, set.identifier);
      EXPECT_NE(key, "default");
      EXPECT_EQ(set.description, "");
      EXPECT_FALSE(set.members.empty());
    }
    for (const auto& member : manifest.default_set->members) {
      // The members here are full identifiers in other manifests, so looking them up in this
      // manifest's own maps, as done for the others, would fail.
      if (name == "core") {
        // Full identifiers of other namespaces' default sets.
        ASSERT_TRUE(member.ends_with(":default")) << member;
        continue;
      }
      // Outside core a member is a bare name that must exist in the same manifest, either as a
      // permission or as a set. The default set of fs uses both kinds.
      EXPECT_TRUE(manifest.permissions.contains(member) ||
                  manifest.permission_sets.contains(member))
          << member;
    }
  }
}

using testing::resolve_permission;
using Strings = std::vector<std::string>;

TEST(PermissionCatalogue, NamespacesCountsAndDefaultSets) {
  struct Row {
    const char* ns;
    std::size_t permissions;
    std::size_t sets;
    Strings default_members;
  };
  // The rows must stand in the byte order of the namespaces, because the loop below pairs them
  // with the catalogue by position. A new namespace has to be inserted at its sorted place, not
  // appended.
  const Row rows[] = {
      {"core",
       0,
       0,
       {"core:path:default", "core:event:default", "core:window:default", "core:webview:default",
        "core:app:default", "core:image:default", "core:resources:default", "core:menu:default",
        "core:tray:default"}},
      {"core:app",
       30,
       0,
       {"allow-version", "allow-name", "allow-zephra-version", "allow-identifier",
        "allow-bundle-type", "allow-register-listener", "allow-remove-listener",
        "allow-supports-multiple-windows"}},
      {"core:event", 8, 0, {"allow-listen", "allow-unlisten", "allow-emit", "allow-emit-to"}},
      {"core:image",
       10,
       0,
       {"allow-new", "allow-from-bytes", "allow-from-path", "allow-rgba", "allow-size"}},
      {"core:menu",
       44,
       0,
       {"allow-new",
        "allow-append",
        "allow-prepend",
        "allow-insert",
        "allow-remove",
        "allow-remove-at",
        "allow-items",
        "allow-get",
        "allow-popup",
        "allow-create-default",
        "allow-set-as-app-menu",
        "allow-set-as-window-menu",
        "allow-text",
        "allow-set-text",
        "allow-is-enabled",
        "allow-set-enabled",
        "allow-set-accelerator",
        "allow-set-as-windows-menu-for-nsapp",
        "allow-set-as-help-menu-for-nsapp",
        "allow-is-checked",
        "allow-set-checked",
        "allow-set-icon"}},
      {"core:path",
       16,
       0,
       {"allow-resolve-directory", "allow-resolve", "allow-normalize", "allow-join",
        "allow-dirname", "allow-extname", "allow-basename", "allow-is-absolute"}},
      {"core:resources", 2, 0, {"allow-close"}},
      {"core:tray",
       24,
       0,
       {"allow-new", "allow-get-by-id", "allow-remove-by-id", "allow-set-icon", "allow-set-menu",
        "allow-set-tooltip", "allow-set-title", "allow-set-visible", "allow-set-temp-dir-path",
        "allow-set-icon-as-template", "allow-set-icon-with-as-template",
        "allow-set-show-menu-on-left-click"}},
      {"core:webview",
       36,
       0,
       {"allow-get-all-webviews", "allow-webview-position", "allow-webview-size",
        "allow-internal-toggle-devtools"}},
      {"core:window", 156, 0, {"allow-get-all-windows",    "allow-scale-factor",
                               "allow-inner-position",     "allow-outer-position",
                               "allow-inner-size",         "allow-outer-size",
                               "allow-is-fullscreen",      "allow-is-minimized",
                               "allow-is-maximized",       "allow-is-focused",
                               "allow-is-decorated",       "allow-is-resizable",
                               "allow-is-maximizable",     "allow-is-minimizable",
                               "allow-is-closable",        "allow-is-visible",
                               "allow-is-enabled",         "allow-title",
                               "allow-current-monitor",    "allow-primary-monitor",
                               "allow-monitor-from-point", "allow-available-monitors",
                               "allow-cursor-position",    "allow-theme",
                               "allow-is-always-on-top",   "allow-activity-name",
                               "allow-scene-identifier",   "allow-internal-toggle-maximize"}},
      {"dialog", 10, 0, {"allow-message", "allow-save", "allow-open"}},
      {"fs",
       140,
       151,
       {"create-app-specific-dirs", "read-app-specific-dirs-recursive", "deny-default"}},
      {"process", 4, 0, {"allow-exit", "allow-restart"}},
      {"shell", 10, 0, {"allow-open"}},
      {"updater",
       8,
       0,
       {"allow-check", "allow-download", "allow-install", "allow-download-and-install"}},
  };

  const PermissionCatalogue catalogue = build_permission_catalogue();
  // Has to hold before the loop, since rows[index++] would otherwise run past the table when the
  // catalogue has more namespaces than rows.
  ASSERT_EQ(catalogue.size(), std::size(rows));
  std::size_t index = 0, permissions = 0, sets = 0, members = 0, with_scopes = 0;
  for (const auto& [ns, manifest] : catalogue) {
    const Row& row = rows[index++];
    SCOPED_TRACE(row.ns);
    EXPECT_EQ(ns, row.ns);
    EXPECT_EQ(manifest.permissions.size(), row.permissions);
    EXPECT_EQ(manifest.permission_sets.size(), row.sets);
    ASSERT_TRUE(manifest.default_set.has_value());
    EXPECT_EQ(manifest.default_set->members, row.default_members);
    permissions += manifest.permissions.size();
    sets += manifest.permission_sets.size();
    members += manifest.default_set->members.size();
    for (const auto& [id, permission] : manifest.permissions) {
      if (permission.allowed_scopes) ++with_scopes;
    }
  }
  // The totals are the sums of the columns above. A changed row therefore needs its total changed
  // as well.
  EXPECT_EQ(permissions, 498u);
  EXPECT_EQ(sets, 151u);
  EXPECT_EQ(members, 114u);
  // These are the permissions of fs whose names begin with "scope", 76 in number, less the bare
  // "scope", which has no folders.
  EXPECT_EQ(with_scopes, 75u);
}

// Every allow-/deny- permission opens or closes exactly its own command, but for the listed
// exceptions; nothing else allows one command and denies another.
TEST(PermissionCatalogue, PerCommandRuleAndItsExceptions) {
  struct Exception {
    const char* ns;
    const char* id;
    Strings allowed;
    Strings denied;
  };
  // Three kinds of exception: permissions that open more commands than their name says,
  // permissions that neither open nor close a command, and the ask and confirm pairs, which both
  // act on the command message.
  const Exception exceptions[] = {
      {"fs",
       "allow-read-text-file-lines",
       {"read_text_file_lines", "read_text_file_lines_next"},
       {}},
      {"fs", "allow-write-file", {"write_file", "open", "write"}, {}},
      {"fs", "deny-webview-data-linux", {}, {}},
      {"fs", "deny-webview-data-windows", {}, {}},
      {"dialog", "allow-ask", {"message"}, {}},
      {"dialog", "allow-confirm", {"message"}, {}},
      {"dialog", "deny-ask", {}, {"message"}},
      {"dialog", "deny-confirm", {}, {"message"}},
  };
  const PermissionCatalogue catalogue = build_permission_catalogue();
  std::size_t seen_exceptions = 0, rule_permissions = 0;
  for (const auto& [ns, manifest] : catalogue) {
    for (const auto& [id, permission] : manifest.permissions) {
      SCOPED_TRACE(ns + ":" + id);
      // Applies to the exceptions as well, because it stands before they are sorted out. One side
      // may be empty or both, but never neither.
      EXPECT_TRUE(permission.allowed_commands.empty() || permission.denied_commands.empty());
      const auto exception =
          std::find_if(std::begin(exceptions), std::end(exceptions),
                       [&](const Exception& e) { return e.ns == ns && e.id == id; });
      if (exception != std::end(exceptions)) {
        ++seen_exceptions;
        EXPECT_EQ(permission.allowed_commands, exception->allowed);
        EXPECT_EQ(permission.denied_commands, exception->denied);
        // An exception has been compared with its exact lists, so the naming rule below must not
        // see it. "allow-ask", for instance, would wrongly lead to a command "ask".
        continue;
      }
      const bool allow = id.starts_with("allow-"), deny = id.starts_with("deny-");
      if (!allow && !deny) continue;  // fs access groups and scopes
      // The total can be checked from the other side: 498 permissions less 76 scope entries, 8
      // exceptions and 8 fs access groups leave 406.
      ++rule_permissions;
      // Drops "allow-" (6 characters) or "deny-" (5) and turns hyphens into underscores, so
      // "allow-read-dir" gives "read_dir". The command has no facility prefix at this stage; that
      // appears only in resolved names such as "plugin:fs|read_dir".
      std::string command = id.substr(allow ? 6 : 5);
      std::replace(command.begin(), command.end(), '-', '_');
      EXPECT_EQ(allow ? permission.allowed_commands : permission.denied_commands, Strings{command});
      EXPECT_TRUE((allow ? permission.denied_commands : permission.allowed_commands).empty());
      // Permissions for single commands carry no folders. In fs the folders come from separate
      // scope permissions, which sets combine with command groups.
      EXPECT_FALSE(permission.allowed_scopes.has_value());
      // Each rule permission has its counterpart.
      EXPECT_TRUE(
          manifest.permissions.contains((allow ? "deny-" : "allow-") + id.substr(allow ? 6 : 5)));
    }
  }
  // Shows that each listed exception was really met. Without this count a misspelt or removed
  // identifier in the table would go unnoticed.
  EXPECT_EQ(seen_exceptions, std::size(exceptions));
  // 204 commands, two permissions each, less the two fs exceptions counted above.
  EXPECT_EQ(rule_permissions, 2u * 204u - 2u);

  // Identifiers use hyphens only.
  EXPECT_FALSE(catalogue.at("fs").permissions.contains("allow-read_text_file_lines_next"));
  EXPECT_FALSE(catalogue.at("core:tray").permissions.contains("allow-set_show_menu_on_left_click"));
  EXPECT_TRUE(catalogue.at("fs").permissions.contains("allow-read-text-file-lines-next"));
}

TEST(PermissionCatalogue, DefaultSetsExpandToTheirCommands) {
  struct Case {
    const char* id;
    Strings allowed;
    Strings not_commands;
  };
  // The lists are compared in order, so they also fix the sequence in which members are expanded.
  // "fs:deny-default" is an existing set that resolves successfully to no commands at all, which
  // is different from the unknown identifiers at the end of this test.
  const Case cases[] = {
      {"core:tray:default",
       {"plugin:tray|new", "plugin:tray|get_by_id", "plugin:tray|remove_by_id",
        "plugin:tray|set_icon", "plugin:tray|set_menu", "plugin:tray|set_tooltip",
        "plugin:tray|set_title", "plugin:tray|set_visible", "plugin:tray|set_temp_dir_path",
        "plugin:tray|set_icon_as_template", "plugin:tray|set_icon_with_as_template",
        "plugin:tray|set_show_menu_on_left_click"},
       {}},
      {"core:webview:default",
       {"plugin:webview|get_all_webviews", "plugin:webview|webview_position",
        "plugin:webview|webview_size", "plugin:webview|internal_toggle_devtools"},
       {}},
      {"dialog:default", {"plugin:dialog|message", "plugin:dialog|save", "plugin:dialog|open"}, {}},
      {"dialog:allow-confirm", {"plugin:dialog|message"}, {}},
      {"process:default", {"plugin:process|exit", "plugin:process|restart"}, {}},
      {"shell:default", {"plugin:shell|open"}, {}},
      {"updater:default",
       {"plugin:updater|check", "plugin:updater|download", "plugin:updater|install",
        "plugin:updater|download_and_install"},
       {}},
      // The two application-folder lists each name a scope permission where a command belongs.
      {"fs:default",
       {"plugin:fs|mkdir", "plugin:fs|read_dir", "plugin:fs|read_file", "plugin:fs|read_text_file",
        "plugin:fs|read_text_file_lines", "plugin:fs|read_text_file_lines_next",
        "plugin:fs|exists"},
       {"plugin:fs|scope-app-index", "plugin:fs|scope-app-recursive"}},
      {"fs:deny-default", {}, {}},
      {"fs:allow-app-read",
       {"plugin:fs|read_dir", "plugin:fs|read_file", "plugin:fs|read", "plugin:fs|open",
        "plugin:fs|read_text_file", "plugin:fs|read_text_file_lines",
        "plugin:fs|read_text_file_lines_next", "plugin:fs|seek", "plugin:fs|stat",
        "plugin:fs|lstat", "plugin:fs|fstat", "plugin:fs|exists", "plugin:fs|watch",
        "plugin:fs|unwatch"},
       {}},
  };
  const PermissionCatalogue catalogue = build_permission_catalogue();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    auto resolution = resolve_permission(catalogue, c.id);
    ASSERT_TRUE(resolution.has_value()) << resolution.error();
    EXPECT_EQ(resolution->allowed, c.allowed);
    // Names that a permission lists as commands but that are no commands are reported apart from
    // the allowed ones, so they neither vanish nor count as grants.
    EXPECT_EQ(resolution->not_commands, c.not_commands);
    EXPECT_TRUE(resolution->denied.empty());
    // The one case in the table that brings folders with it. Its scopes are compared in full after
    // the loop.
    if (std::string_view(c.id) != "fs:allow-app-read") {
      EXPECT_TRUE(resolution->allowed_scopes.empty());
    }
  }
  // A set reaches its folders only through its scope member.
  auto app_read = resolve_permission(catalogue, "fs:allow-app-read");
  // Stops the test before the dereference below if the identifier no longer resolves.
  ASSERT_TRUE(app_read.has_value());
  EXPECT_EQ(app_read->allowed_scopes,
            *catalogue.at("fs").permissions.at("scope-app").allowed_scopes);

  auto window_default = resolve_permission(catalogue, "core:window:default");
  ASSERT_TRUE(window_default.has_value());
  // Matches the 28 members listed for core:window in the table above: each of them adds one
  // command.
  EXPECT_EQ(window_default->allowed.size(), 28u);
  // These commands change a window instead of reading its state. The default set must not open
  // them, so a capability that needs one has to name its permission separately.
  for (const char* command : {"plugin:window|toggle_maximize", "plugin:window|set_title",
                              "plugin:window|set_cursor_position", "plugin:window|close"}) {
    EXPECT_EQ(std::count(window_default->allowed.begin(), window_default->allowed.end(), command),
              0)
        << command;
  }
  // Each identifier fails in its own way: an underscore in the name, an unknown folder as a scope,
  // an unknown folder in a set, an unknown namespace, and no namespace at all.
  for (const char* unknown : {"core:window:allow-set_title", "fs:scope-foo", "fs:allow-foo-read",
                              "nothing:default", "default"}) {
    EXPECT_FALSE(resolve_permission(catalogue, unknown).has_value()) << unknown;
  }
}

TEST(PermissionCatalogue, FileSystemCommandGroupsAndOrder) {
  const PermissionCatalogue catalogue = build_permission_catalogue();
  const PermissionManifest& fs = catalogue.at("fs");
  // The allow forms of these two permissions open several commands, but the deny forms close only
  // the one they are named after. "deny-write-file" leaves open and write untouched.
  EXPECT_EQ(fs.permissions.at("deny-write-file").denied_commands, Strings{"write_file"});
  EXPECT_EQ(fs.permissions.at("deny-read-text-file-lines").denied_commands,
            Strings{"read_text_file_lines"});
  EXPECT_EQ(fs.permissions.at("allow-open").allowed_commands, Strings{"open"});

  // Returns a set, so the comparisons below ignore the stored order and repeated entries. An
  // unknown identifier makes at() throw, which fails the test.
  auto commands = [&](const char* id) {
    const auto& list = fs.permissions.at(id).allowed_commands;
    return std::set<std::string>(list.begin(), list.end());
  };
  // The set is taken by value, so erasing changes only this copy. Erasing a name that is not in it
  // has no effect.
  auto without = [](std::set<std::string> all, std::initializer_list<const char*> removed) {
    for (const char* r : removed) all.erase(r);
    return all;
  };
  // The groups for files are the wider groups less the commands for folders: write-files lacks
  // mkdir, and read-files lacks read_dir, watch and unwatch.
  EXPECT_EQ(commands("write-files"), without(commands("write-all"), {"mkdir"}));
  EXPECT_EQ(commands("read-files"),
            without(commands("read-all"), {"read_dir", "watch", "unwatch"}));
  EXPECT_EQ(commands("read-dirs"), without(commands("read-meta"), {"size"}));
  EXPECT_FALSE(commands("read-all").contains("size"));
  for (const char* group :
       {"read-all", "read-dirs", "read-files", "read-meta", "write-all", "write-files"}) {
    EXPECT_FALSE(commands(group).contains("start_accessing_security_scoped_resource")) << group;
  }
  // Entries that exist under their name but hold neither commands nor folders. They must stay in
  // the catalogue, since the counts above include them.
  for (const char* empty : {"deny-webview-data-linux", "deny-webview-data-windows", "scope"}) {
    const Permission& p = fs.permissions.at(empty);
    EXPECT_TRUE(p.allowed_commands.empty() && p.denied_commands.empty()) << empty;
    EXPECT_FALSE(p.allowed_scopes.has_value()) << empty;
  }

  std::vector<std::string> keys;
  for (const auto& [id, permission] : fs.permissions) keys.push_back(id);
  // Gives the key that follows id in map order, or an empty string when id is missing or last. An
  // absent key thus fails the comparison instead of reading past the end.
  auto next_of = [&](const std::string& id) {
    auto it = std::find(keys.begin(), keys.end(), id);
    return it == keys.end() || it + 1 == keys.end() ? std::string() : *(it + 1);
  };
  // Checking neighbours proves both the order and that nothing lies between two keys. The hyphen
  // (0x2D) sorts before every letter, so "scope-app-recursive" comes before "scope-appcache", and
  // "scope-temp-recursive" before "scope-template".
  EXPECT_EQ(next_of("allow-write-text-file"), "create-app-specific-dirs");
  EXPECT_EQ(next_of("create-app-specific-dirs"), "deny-copy-file");
  EXPECT_EQ(next_of("deny-watch"), "deny-webview-data-linux");
  EXPECT_EQ(next_of("deny-webview-data-windows"), "deny-write");
  EXPECT_EQ(next_of("read-meta"), "scope");
  EXPECT_EQ(next_of("scope-video-recursive"), "write-all");
  EXPECT_EQ(next_of("scope-app-recursive"), "scope-appcache");
  EXPECT_EQ(next_of("scope-localdata-recursive"), "scope-log");
  EXPECT_EQ(next_of("scope-temp-recursive"), "scope-template");
  EXPECT_EQ(keys.back(), "write-files");
  // "allow-" sorts before "deny-", so the only deny set is the last entry of the map.
  EXPECT_EQ(fs.permission_sets.rbegin()->first, "deny-default");
  EXPECT_EQ(fs.permission_sets.begin()->first, "allow-app-meta");
}

// Expects a permission that has scopes, because the optional is dereferenced unchecked; the bare
// "scope" must not be passed in. Each scope has to be a JSON object with "path" as its single key
// and a string as its value.
std::vector<std::string> scope_paths(const Permission& permission) {
  std::vector<std::string> paths;
  for (const auto& value : *permission.allowed_scopes) {
    EXPECT_TRUE(value.is_object() && value.size() == 1 && value.at("path").is_string()) << value;
    paths.push_back(value.at("path").get<std::string>());
  }
  return paths;
}

TEST(PermissionCatalogue, FileSystemScopes) {
  // Copies the manifest, because the catalogue is a temporary that is gone after this statement. A
  // reference taken from at() would dangle.
  const PermissionManifest fs = build_permission_catalogue().at("fs");
  struct Case {
    const char* id;
    Strings paths;
  };
  const Case cases[] = {
      {"scope-app",
       {"$APPCONFIG", "$APPCONFIG/*", "$APPDATA", "$APPDATA/*", "$APPLOCALDATA", "$APPLOCALDATA/*",
        "$APPCACHE", "$APPCACHE/*", "$APPLOG", "$APPLOG/*"}},
      {"scope-app-index", {"$APPCONFIG", "$APPDATA", "$APPLOCALDATA", "$APPCACHE", "$APPLOG"}},
      {"scope-app-recursive",
       {"$APPCONFIG", "$APPCONFIG/**", "$APPDATA", "$APPDATA/**", "$APPLOCALDATA",
        "$APPLOCALDATA/**", "$APPCACHE", "$APPCACHE/**", "$APPLOG", "$APPLOG/**"}},
      {"scope-audio", {"$AUDIO", "$AUDIO/*"}},
      {"scope-audio-index", {"$AUDIO"}},
      {"scope-audio-recursive", {"$AUDIO", "$AUDIO/**"}},
      {"scope-exe", {"$EXE", "$EXE/*"}},
      {"scope-localdata-recursive", {"$LOCALDATA", "$LOCALDATA/**"}},
      {"scope-applocaldata-recursive", {"$APPLOCALDATA", "$APPLOCALDATA/**"}},
      // Stored as given although no base directory has this name.
      {"scope-log", {"$LOG", "$LOG/*"}},
      {"scope-log-recursive", {"$LOG", "$LOG/**"}},
      {"scope-applog", {"$APPLOG", "$APPLOG/*"}},
      {"scope-template-index", {"$TEMPLATE"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(scope_paths(fs.permissions.at(c.id)), c.paths);
  }

  std::size_t scope_permissions = 0, values = 0;
  std::set<std::string> variables;
  for (const auto& [id, permission] : fs.permissions) {
    if (!id.starts_with("scope")) continue;
    ++scope_permissions;
    // The bare "scope" is counted but has no paths, so it must be left out before scope_paths
    // dereferences them.
    if (id == "scope") continue;
    SCOPED_TRACE(id);
    EXPECT_TRUE(permission.allowed_commands.empty() && permission.denied_commands.empty());
    const auto paths = scope_paths(permission);
    values += paths.size();
    // The hyphen at the end of the prefix matters: without it "scope-applog" and "scope-appcache",
    // which name one folder each, would be taken for the five-folder group.
    const bool app = id.starts_with("scope-app-") || id == "scope-app";
    const std::size_t expected = id.ends_with("-index") ? 1 : 2;
    // An index entry holds just the folder, the others the folder and its wildcard. For the
    // application group this is multiplied by five, so "scope-app-recursive" needs 10 paths.
    EXPECT_EQ(paths.size(), app ? expected * 5 : expected);
    for (std::size_t i = 0; i < paths.size(); ++i) {
      const std::string& path = paths[i];
      const std::string variable = path.substr(0, path.find('/'));
      variables.insert(variable);
      // The folder first, then its wildcard form.
      if (expected == 2) {
        EXPECT_EQ(path,
                  i % 2 == 0 ? variable : variable + (id.ends_with("-recursive") ? "/**" : "/*"));
      }
    }
    if (!app) {
      // Takes the word after "scope-": in "scope-audio-index" the next hyphen is at 11, so five
      // characters give "audio" and later "$AUDIO". In "scope-audio" there is no further hyphen,
      // the length becomes huge, and substr cuts it at the end of the string.
      std::string upper = id.substr(6, id.find('-', 6) - 6);
      // toupper is undefined for negative values other than EOF, hence the cast to unsigned char
      // first.
      for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      EXPECT_EQ(paths[0], "$" + upper);
    }
  }
  // 25 names in three forms each, plus the bare "scope", make 76.
  EXPECT_EQ(scope_permissions, 76u);
  // Each of the 24 single folders contributes 1 + 2 + 2 = 5 paths, the application group 5 + 10 +
  // 10 = 25, which gives 120 + 25 = 145.
  EXPECT_EQ(values, 145u);
  // The application group adds no variable of its own, since its five folders also have single
  // entries.
  EXPECT_EQ(variables.size(), 24u);
  EXPECT_FALSE(fs.permissions.contains("scope-foo"));
}

TEST(PermissionCatalogue, FileSystemDirectorySets) {
  const PermissionManifest fs = build_permission_catalogue().at("fs");
  struct Case {
    const char* id;
    Strings members;
  };
  // Each set pairs a command group with a folder scope, in that order. The plain meta form takes
  // the index scope, whereas its recursive form takes the recursive scope like read and write do.
  const Case cases[] = {
      {"allow-app-write", {"write-all", "scope-app"}},
      {"allow-app-meta", {"read-meta", "scope-app-index"}},
      {"allow-download-meta", {"read-meta", "scope-download-index"}},
      {"allow-video-meta-recursive", {"read-meta", "scope-video-recursive"}},
      {"allow-log-read", {"read-all", "scope-log"}},
      {"allow-localdata-write-recursive", {"write-all", "scope-localdata-recursive"}},
      {"allow-temp-read-recursive", {"read-all", "scope-temp-recursive"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    EXPECT_EQ(fs.permission_sets.at(c.id).members, c.members);
  }

  std::map<std::string, int> uses;
  std::vector<std::string> keys;
  for (const auto& [id, set] : fs.permission_sets) {
    keys.push_back(id);
    // This set does not follow the pairing of group and folder, so it is counted among the keys
    // and left out of the rules below.
    if (id == "deny-default") continue;
    SCOPED_TRACE(id);
    // Must hold before members[0] and members[1] are read.
    ASSERT_EQ(set.members.size(), 2u);
    for (const auto& member : set.members) {
      ++uses[member];
      EXPECT_TRUE(fs.permissions.contains(member)) << member;
    }
    const bool meta = id.find("-meta") != std::string::npos;
    const bool recursive = id.ends_with("-recursive");
    // The access word in the name selects the group: "-meta" gives read-meta, "-read" gives
    // read-all, anything else write-all. "allow-temp-read-recursive" therefore starts with
    // read-all.
    EXPECT_EQ(set.members[0], meta                                    ? "read-meta"
                              : id.find("-read") != std::string::npos ? "read-all"
                                                                      : "write-all");
    // The index scope belongs to the meta sets that are not recursive. "allow-video-meta" must end
    // in an index scope, but "allow-video-meta-recursive" must not.
    EXPECT_EQ(set.members[1].ends_with("-index"), meta && !recursive);
    EXPECT_EQ(set.members[1].ends_with("-recursive"), recursive);
  }
  // 25 folder names times three kinds of access, each plain and recursive, make 150 sets;
  // deny-default is the last one.
  EXPECT_EQ(keys.size(), 151u);
  // Three command groups and the 75 scopes with folders. The count is taken before uses[group]
  // below, since operator[] would add an entry for a missing name.
  EXPECT_EQ(uses.size(), 78u);
  // Each group serves 25 folder names in a plain and a recursive set, hence 50 uses.
  for (const char* group : {"read-meta", "read-all", "write-all"})
    EXPECT_EQ(uses[group], 50) << group;
  // For one folder the index scope is used by the plain meta set alone, the recursive scope by the
  // recursive read, write and meta sets, and the plain scope by read and write. That makes 1 + 3 +
  // 2 = 6 sets for each name.
  for (const auto& [member, count] : uses) {
    if (!member.starts_with("scope-")) continue;
    EXPECT_EQ(count, member.ends_with("-index")       ? 1
                     : member.ends_with("-recursive") ? 3
                                                      : 2)
        << member;
  }
  // These permissions exist in fs but belong to none of the folder sets, so they take effect only
  // where something names them directly.
  for (const char* unused : {"read-dirs", "read-files", "write-files", "scope"}) {
    EXPECT_FALSE(uses.contains(unused)) << unused;
  }

  auto next_of = [&](const std::string& id) {
    auto it = std::find(keys.begin(), keys.end(), id);
    return it == keys.end() || it + 1 == keys.end() ? std::string() : *(it + 1);
  };
  // The order follows the same byte rule as for the permissions. Within a folder the names run
  // meta, read, write, so the recursive write set is the last one before the next folder begins.
  EXPECT_EQ(next_of("allow-app-write-recursive"), "allow-appcache-meta");
  EXPECT_EQ(next_of("allow-applocaldata-write-recursive"), "allow-applog-meta");
  EXPECT_EQ(next_of("allow-localdata-write-recursive"), "allow-log-meta");
  EXPECT_EQ(next_of("allow-temp-write-recursive"), "allow-template-meta");
  EXPECT_EQ(next_of("allow-video-write-recursive"), "deny-default");
  EXPECT_FALSE(fs.permission_sets.contains("allow-foo-read"));
}

}  // namespace
}  // namespace qv
