// The real helper program against a real keyring daemon on a private session bus; for a race of
// many rounds, the same run inside the test process over the same back end.

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "common/glib_ptr.h"
#include "common/json.h"
#include "vault_helper/child_process.h"
#include "vault_helper/keyring_session.h"
#include "vault_helper/secret_service_vault.h"
#include "vault_helper/vault_protocol.h"

namespace qv::testing {
namespace {

const std::string kHelper = std::string(QV_BIN_DIR) + "/Quorvane-Credencial.exe";
constexpr const char* kSchema = CREDENTIAL_SCHEMA_NAME;
// In bytes: a secret of 1,000,000 is stored and read back below, one of 1,000,001 is refused.
constexpr std::size_t kLimit = 1'000'000;

constexpr char kOpenFailedPrefix[] = "Não foi possível abrir o Cofre do Windows: ";

// An empty optional leaves the variable out of what with_vars adds, which is a different case from
// a blank value such as "  ".
struct Vars {
  std::optional<std::string> action;
  std::optional<std::string> resource;
  std::optional<std::string> user;
};

// Works on its own copy of env, so one base environment can serve many runs. A variable without a
// value in vars keeps whatever env already had.
Environment with_vars(Environment env, const Vars& vars) {
  if (vars.action) env["QUORVANE_VAULT_ACTION"] = *vars.action;
  if (vars.resource) env["QUORVANE_VAULT_RESOURCE"] = *vars.resource;
  if (vars.user) env["QUORVANE_VAULT_USERNAME"] = *vars.user;
  return env;
}

// "message (0xCODE)" or the code alone, as the service reports its failures.
bool ends_with_service_error(const std::string& text) {
  // The whole text must match, final line break included: "denied (0x0000000A)\n" and
  // "0x0000000A\n" pass, while lower-case digits, a missing break or a message of two lines do
  // not, as the dot matches no line break.
  static const std::regex shape(R"((.+ \(0x[0-9A-F]{8}\)|0x[0-9A-F]{8})\n)");
  return std::regex_match(text, shape);
}

// One keyring session serves the whole suite, and what a test stores can still be there for the
// tests after it. Tests that store entries therefore use resource names of their own, and nothing
// may be stored under "env", where the tests count on finding no entry. The calls are static and
// share nothing but session_, so threads can run them without the fixture object.
class CredentialHelper : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { session_ = std::make_unique<KeyringSession>(); }
  static void TearDownTestSuite() { session_.reset(); }

  static ChildResult helper(const Vars& vars, std::string_view input = {}) {
    return run_child(kHelper, with_vars(session_->environment(), vars), input);
  }
  static ChildResult set(const std::string& resource, const std::string& user,
                         std::string_view secret) {
    return helper({"Set", resource, user}, secret);
  }
  static ChildResult get(const std::string& resource, const std::string& user) {
    return helper({"Get", resource, user});
  }
  static ChildResult list(const std::string& resource) { return helper({"List", resource, {}}); }
  static ChildResult remove(const std::string& resource, const std::string& user) {
    return helper({"Remove", resource, user});
  }

  static void expect_success(const ChildResult& r, const std::string& out) {
    EXPECT_EQ(r.exit_code, 0);
    EXPECT_EQ(r.out, out);
    EXPECT_EQ(r.err, "");
  }
  static void expect_failure(const ChildResult& r, const std::string& err) {
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, err);
  }
  static void expect_absent(const ChildResult& r) {
    EXPECT_EQ(r.exit_code, 3);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "");
  }

  static std::unique_ptr<KeyringSession> session_;
};

std::unique_ptr<KeyringSession> CredentialHelper::session_;

// Each secret is compared byte for byte, so a helper that trimmed its input or added a line break
// to its output would fail on "abc\n". The case at the limit also sends more than a pipe holds by
// default, so it takes several reads and writes in each direction.
TEST_F(CredentialHelper, SetThenGetGivesBackTheExactSecret) {
  struct Case {
    const char* name;
    std::string secret;
  };
  const Case cases[] = {
      {"trailing line feed kept", "abc\n"},
      {"surrounding white space kept", "  s3cr3t \t"},
      {"non-ASCII text", "senh\xC3\xA3 \xF0\x9F\x94\x91 \xE5\xAF\x86"},
      {"JSON with its own line breaks", "{\"token\":\"x\"}\r\n"},
      {"exactly at the limit", std::string(kLimit, 'k')},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string user = "user-" + std::to_string(n++);
    expect_success(set("roundtrip", user, c.secret), "");
    expect_success(get("roundtrip", user), c.secret);
  }
}

// The entry is looked at from both sides of its key: removing "ana" under "replace" must leave the
// same user under "replace-other" and another user under "replace".
TEST_F(CredentialHelper, SetReplacesAndRemoveDeletes) {
  expect_success(set("replace", "ana", "first"), "");
  expect_success(set("replace", "ana", "second\n"), "");
  expect_success(get("replace", "ana"), "second\n");
  expect_success(list("replace"), R"(["ana"])");  // replaced, not added beside

  // Entries are keyed by both resource and user name.
  expect_success(set("replace-other", "ana", "elsewhere"), "");
  expect_success(set("replace", "bia", "hers"), "");
  expect_success(remove("replace", "ana"), "");
  expect_absent(get("replace", "ana"));
  expect_success(get("replace-other", "ana"), "elsewhere");
  expect_success(get("replace", "bia"), "hers");

  // Nothing to remove is still a success, and a missing entry is exit 3 with silent outputs.
  expect_success(remove("replace", "ana"), "");
  expect_success(remove("never-stored", "nobody"), "");
  expect_absent(get("never-stored", "nobody"));
}

TEST_F(CredentialHelper, ListGivesTheResourcesUserNamesInTheServicesOrder) {
  expect_success(list("list-empty"), "[]");

  const std::vector<std::string> users = {"user-b", "user-a", "jo\xC3\xA3o", "ana \"aspas\"",
                                          "user-c"};
  for (const auto& u : users) expect_success(set("list", u, "secret of " + u), "");
  expect_success(set("list-neighbour", "outsider", "x"), "");
  // An item with the same attributes but not of our schema is not one of our entries.
  ChildProcess tool("secret-tool",
                    {"store", "--label=foreign", "resource", "list", "username", "foreign"},
                    session_->environment());
  // secret-tool reads the secret from its standard input. Without this check the test could pass
  // with no foreign item there to leave out.
  ASSERT_EQ(tool.finish("foreign").exit_code, 0);

  // The expected order is asked of the service itself, since the test can't know it beforehand.
  // The set comparison first shows that this answer holds the five names stored and neither
  // "outsider" nor "foreign"; after that it serves as the yardstick for List.
  const auto order = session_->service_user_names("list", kSchema);
  ASSERT_EQ(std::set<std::string>(order.begin(), order.end()),
            std::set<std::string>(users.begin(), users.end()));
  expect_success(list("list"), write_json(Json(order)));

  // List never reads the user name variable.
  expect_success(helper({"List", "list-empty", std::nullopt}), "[]");
}

// The table also fixes the order of the checks: with action and resource both missing, the action
// is the one reported. Bytes that are not UTF-8 count as a missing variable. Trimming covers
// Unicode spaces, so "Get" followed by the no-break space C2 A0 still runs and ends with 3 because
// "env" holds no entry, and a resource of just the ideographic space E3 80 80 is blank.
TEST_F(CredentialHelper, SettingsAreTrimmedCheckedAndReadInOrder) {
  struct Case {
    const char* name;
    Vars vars;
    int exit_code;
    const char* out;
    const char* err;
  };
  const Case cases[] = {
      {"action in lower case", {"get", "env", "u"}, 1, "", "Ação nativa de credencial inválida.\n"},
      {"action with spaces around it", {" \tGet\xC2\xA0", "env", "u"}, 3, "", ""},
      {"resource and user name trimmed", {"List", "  env\n", std::nullopt}, 0, "[]", ""},
      {"no action and no resource",
       {std::nullopt, std::nullopt, "u"},
       1,
       "",
       "Configuração nativa ausente: QUORVANE_VAULT_ACTION.\n"},
      {"blank action",
       {" \n ", "env", "u"},
       1,
       "",
       "Configuração nativa ausente: QUORVANE_VAULT_ACTION.\n"},
      {"action not UTF-8",
       {"Get\xFF", "env", "u"},
       1,
       "",
       "Configuração nativa ausente: QUORVANE_VAULT_ACTION.\n"},
      {"no resource",
       {"Get", std::nullopt, "u"},
       1,
       "",
       "Configuração nativa ausente: QUORVANE_VAULT_RESOURCE.\n"},
      {"blank resource",
       {"List", "\xE3\x80\x80", "u"},
       1,
       "",
       "Configuração nativa ausente: QUORVANE_VAULT_RESOURCE.\n"},
      {"Get without user name",
       {"Get", "env", std::nullopt},
       1,
       "",
       "Configuração nativa ausente: QUORVANE_VAULT_USERNAME.\n"},
      {"Remove with a blank user name",
       {"Remove", "env", "  "},
       1,
       "",
       "Configuração nativa ausente: QUORVANE_VAULT_USERNAME.\n"},
      {"user name not UTF-8",
       {"Get", "env", "\xC3"},
       1,
       "",
       "Configuração nativa ausente: QUORVANE_VAULT_USERNAME.\n"},
      {"List without user name", {"List", "env", std::nullopt}, 0, "[]", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = helper(c.vars);
    EXPECT_EQ(r.exit_code, c.exit_code);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
  }
}

TEST_F(CredentialHelper, SetChecksTheUserNameBeforeReadingItsInput) {
  // Standard input stays open: a helper that read it first would never finish.
  ChildProcess child(kHelper, {}, with_vars(session_->environment(), {"Set", "env", std::nullopt}));
  const auto r = child.wait_with_stdin_open(std::chrono::seconds(30));
  ASSERT_TRUE(r.exit_code.has_value()) << "still waiting for its input";
  expect_failure(r, "Configuração nativa ausente: QUORVANE_VAULT_USERNAME.\n");
}

TEST_F(CredentialHelper, SetRefusesBadInputAndKeepsTheStoredSecret) {
  struct Case {
    const char* name;
    std::string input;
    const char* err;
  };
  // The inputs also fix which complaint wins. 1,000,001 spaces are blank rather than too long, and
  // 1,000,000 letters plus the byte FF are unreadable rather than too long, so the limit comes
  // after both. E2 82 is the start of a three-byte character cut short.
  const Case cases[] = {
      {"empty", "", "A credencial recebida está vazia.\n"},
      {"only white space", " \t\r\n\xC2\xA0", "A credencial recebida está vazia.\n"},
      {"white space over the limit is blank first", std::string(kLimit + 1, ' '),
       "A credencial recebida está vazia.\n"},
      {"one byte over the limit", std::string(kLimit + 1, 'x'),
       "A credencial recebida excede o limite permitido.\n"},
      {"not UTF-8", "abc\xFF", "Não foi possível ler a credencial recebida.\n"},
      {"truncated sequence at the end", "abc\xE2\x82",
       "Não foi possível ler a credencial recebida.\n"},
      {"not UTF-8 and over the limit", std::string(kLimit, 'x') + "\xFF",
       "Não foi possível ler a credencial recebida.\n"},
  };
  // Every refused input aims at this one entry, so reading it back after each shows that the old
  // secret was not removed before the new one was checked.
  expect_success(set("input", "kept", "original"), "");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    expect_failure(set("input", "kept", c.input), c.err);
    expect_success(get("input", "kept"), "original");
  }
}

TEST_F(CredentialHelper, SetWaitsForTheEndOfItsInput) {
  ChildProcess child(kHelper, {}, with_vars(session_->environment(), {"Set", "open", "u"}));
  // With the pipe still open, this text is not yet the whole input; a helper that stored after its
  // first read would likely be gone when running is asked, or would keep "part one, " alone.
  child.write_stdin("part one, ");
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_TRUE(child.running());
  child.write_stdin("part two");
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(child.running());
  // finish without input closes the pipe at once, and that end is what lets the helper store.
  expect_success(child.finish(), "");
  expect_success(get("open", "u"), "part one, part two");
}

TEST_F(CredentialHelper, LockedKeyringFailuresCarryTheServicesError) {
  // "present" has to exist before the lock: a Set on it then fails while taking the old entry
  // away, whereas "fresh" has no old entry and fails while adding.
  expect_success(set("locked", "present", "value"), "");
  session_->lock_default_collection();

  struct Case {
    const char* name;
    Vars vars;
    std::string input;
    const char* prefix;
  };
  const Case cases[] = {
      {"Get cannot unlock",
       {"Get", "locked", "present"},
       "",
       "Não foi possível liberar a credencial local: "},
      {"Set cannot remove the old entry",
       {"Set", "locked", "present"},
       "new",
       "Não foi possível substituir a credencial local: "},
      {"Set cannot add a new entry",
       {"Set", "locked", "fresh"},
       "new",
       "Não foi possível salvar a credencial local: "},
      {"Remove cannot remove",
       {"Remove", "locked", "present"},
       "",
       "Não foi possível remover a credencial local: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = helper(c.vars, c.input);
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err.rfind(c.prefix, 0), 0u) << r.err;
    EXPECT_TRUE(ends_with_service_error(r.err.substr(std::string(c.prefix).size()))) << r.err;
  }
  // Names are readable while locked: List reads no password.
  expect_success(list("locked"), R"(["present"])");
}

TEST_F(CredentialHelper, ManyRunsSideBySideKeepEverySecret) {
  constexpr int kThreads = 8;
  constexpr int kEntriesPerThread = 25;  // each a Set and a Get: 400 runs
  // Sized before the threads start, and each thread writes to its own element, so no lock is
  // needed. The failures are reported after the join, by the test's own thread.
  std::vector<std::vector<std::string>> problems(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &problems] {
      for (int i = 0; i < kEntriesPerThread; ++i) {
        const std::string user = "t" + std::to_string(t) + "-u" + std::to_string(i);
        // Distinct, non-trivial secrets: lengths vary and some end with a line break.
        std::string secret = "secret " + user + " \xC3\xA9 " + std::string((i * 997) % 5000, 'z');
        // The filler is (i * 997) % 5000 long: 4985 for i = 5, then 982 for i = 6. The line break
        // goes to i = 0, 3, 6 and so on, 9 of the 25.
        if (i % 3 == 0) secret += '\n';
        const auto stored = set("load", user, secret);
        if (stored.exit_code != 0 || !stored.out.empty() || !stored.err.empty()) {
          problems[t].push_back(user + " set: " + stored.err);
          continue;
        }
        const auto read = get("load", user);
        if (read.exit_code != 0 || read.out != secret || !read.err.empty()) {
          problems[t].push_back(user + " get: " + read.err);
        }
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    for (const auto& p : problems[t]) ADD_FAILURE() << p;
  }

  // Every entry exists exactly once.
  const auto names = session_->service_user_names("load", kSchema);
  // 8 threads with 25 entries make 200 names. The count rules out lost entries, and the set rules
  // out one name appearing twice in place of another.
  EXPECT_EQ(names.size(), static_cast<std::size_t>(kThreads * kEntriesPerThread));
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), names.size());
}

// Another entry of the resource comes and goes while List searches: the permanent entry is
// always listed, or the search failed and List says so; it is never an empty success.
TEST_F(CredentialHelper, ListWhileAnotherEntryComesAndGoesNeverLosesAnEntry) {
  expect_success(set("list-race", "fixo", "permanente"), "");
  std::atomic<bool> stop{false};
  // Each turn is finished once begun: stop is looked at before a Set, so the thread ends after a
  // Remove.
  std::thread churn([&stop] {
    while (!stop.load()) {
      set("list-race", "vai-e-vem", "passageiro");
      remove("list-race", "vai-e-vem");
    }
  });
  int failed = 0;
  for (int attempt = 0; attempt < 60; ++attempt) {
    const auto r = list("list-race");
    if (r.exit_code == 1) {
      ++failed;
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err, "Não foi possível listar as credenciais locais.\n");
      continue;
    }
    EXPECT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto names = parse_single_json(r.out);
    ASSERT_TRUE(names && names->is_array()) << r.out;
    std::set<std::string> listed(names->begin(), names->end());
    EXPECT_TRUE(listed.count("fixo")) << "attempt " << attempt << " lost the entry: " << r.out;
    // The passing entry may or may not be caught by the search, so it is taken out and the rest
    // must be exactly "fixo".
    listed.erase("vai-e-vem");
    EXPECT_EQ(listed, std::set<std::string>{"fixo"}) << r.out;
  }
  // The final List needs the churn over, with its last Remove done; otherwise "vai-e-vem" could
  // still be there.
  stop = true;
  churn.join();
  EXPECT_LT(failed, 60) << "a search retried once mostly finds the entries";
  expect_success(list("list-race"), R"(["fixo"])");
}

// One run of the helper inside this process, over the same Secret Service back end, so that a
// race can be run for hundreds of rounds in seconds. The process's session bus is the test's.
class InProcessHelper {
 public:
  // The address must be in the environment before GIO first connects, and changing the environment
  // is not thread-safe, so build this object before any thread starts. GIO shares one session
  // connection per process; holding a reference in bus_ keeps it alive across the runs.
  explicit InProcessHelper(const KeyringSession& session) {
    g_setenv("DBUS_SESSION_BUS_ADDRESS", session.bus_address().c_str(), TRUE);
    GError* raw_error = nullptr;
    bus_.reset(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &raw_error));
    const GPtr<GError> error(raw_error);
    if (!bus_) throw std::runtime_error(std::string("no session bus: ") + error->message);
    // The test's bus goes away with its keyring; this process must outlive it.
    g_dbus_connection_set_exit_on_close(bus_.get(), FALSE);
  }

  static VaultRun run(const Vars& vars, std::string input = {}) {
    // The callbacks refer to vars and input, which outlive io because vault_run is done before
    // this returns. They take the place of the environment and standard input; a name other than
    // the three reads as unset.
    const VaultIo io{[&](const char* name) -> std::optional<std::string> {
                       const std::string_view wanted(name);
                       if (wanted == VAULT_ACTION_VARIABLE) return vars.action;
                       if (wanted == VAULT_RESOURCE_VARIABLE) return vars.resource;
                       if (wanted == VAULT_USERNAME_VARIABLE) return vars.user;
                       return std::nullopt;
                     },
                     [&]() -> std::optional<std::string> { return input; },
                     open_secret_service_vault};
    return vault_run(io);
  }

 private:
  GPtr<GDBusConnection> bus_;
};

// Several writers put and take away other entries of one resource, a few hundred rounds in all,
// while List runs again and again: each answer holds the entry that stays, or is the failure
// text; never a short list.
TEST_F(CredentialHelper, ListUnderSeveralWritersNeverAnswersWithoutTheEntryThatStays) {
  // run is static but relies on the bus address this object sets, so the object comes first and
  // stays until the end.
  const InProcessHelper helper(*session_);
  ASSERT_EQ(InProcessHelper::run({"Set", "list-load", "fixo"}, "permanente").exit_code, 0);
  constexpr int kWriters = 3;
  constexpr int kRoundsPerWriter = 70;  // a round puts an entry and takes it away
  // Counts the writers still at work: 3 at the start, and the Lists go on until it is 0, so they
  // run against 210 rounds of Set and Remove.
  std::atomic<int> writing{kWriters};
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([w, &writing] {
      const std::string user = "vai-e-vem-" + std::to_string(w);
      for (int round = 0; round < kRoundsPerWriter; ++round) {
        InProcessHelper::run({"Set", "list-load", user}, "passageiro");
        InProcessHelper::run({"Remove", "list-load", user});
      }
      --writing;
    });
  }
  int lists = 0;
  int answered = 0;
  // continue in a do loop jumps to its condition, so a failed List also checks whether the writers
  // are done; at least one List runs in any case.
  do {
    const auto r = InProcessHelper::run({"List", "list-load", std::nullopt});
    ++lists;
    if (r.exit_code == VAULT_EXIT_FAILED) {
      EXPECT_EQ(r.output, "");
      EXPECT_EQ(r.error, "Não foi possível listar as credenciais locais.\n");
      continue;
    }
    ++answered;
    EXPECT_EQ(r.exit_code, VAULT_EXIT_OK) << r.error;
    const auto names = parse_single_json(r.output);
    // No fatal assertion here: it would return while the writers are still joinable, and
    // destroying a joinable std::thread ends the process.
    if (!names || !names->is_array()) {
      ADD_FAILURE() << "not a list: " << r.output;
      continue;
    }
    std::set<std::string> listed(names->begin(), names->end());
    EXPECT_TRUE(listed.count("fixo")) << "list " << lists << " lost the entry: " << r.output;
    std::erase_if(listed, [](const std::string& name) { return name.starts_with("vai-e-vem-"); });
    EXPECT_EQ(listed, std::set<std::string>{"fixo"}) << r.output;
  } while (writing.load() > 0);
  for (auto& writer : writers) writer.join();
  EXPECT_GT(answered, lists / 2) << "the vault settles for most lists, even under writers";
  expect_success(list("list-load"), R"(["fixo"])");
}

// Runs that replace one entry at the same moment: an old item that another run removed first
// counts as removed, so every run succeeds, one secret is left, and the entry exists once.
TEST_F(CredentialHelper, SetsOfOneEntryAtOnceAllSucceedAndTheLastWins) {
  constexpr int kAtOnce = 20;
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    std::vector<std::string> secrets;
    for (int i = 0; i < kAtOnce; ++i)
      secrets.push_back("segredo " + std::to_string(round) + "-" + std::to_string(i));
    std::vector<ChildResult> results(kAtOnce);
    std::vector<std::thread> runs;
    for (int i = 0; i < kAtOnce; ++i)
      runs.emplace_back([&, i] { results[i] = set("set-race", "ana", secrets[i]); });
    for (auto& run : runs) run.join();
    for (int i = 0; i < kAtOnce; ++i) {
      SCOPED_TRACE(i);
      expect_success(results[i], "");
    }
    const auto stored = get("set-race", "ana");
    EXPECT_EQ(stored.exit_code, 0);
    // Which run is last is left to chance, so any secret of this round will do. The round number
    // inside it matters: "segredo 1-4" found in round 2 would mean that none of the new ones was
    // kept.
    EXPECT_NE(std::find(secrets.begin(), secrets.end(), stored.out), secrets.end()) << stored.out;
    EXPECT_EQ(session_->service_user_names("set-race", kSchema), std::vector<std::string>{"ana"});
  }
}

// Without a reachable vault the open failure is the first thing reported, before the action,
// the user name or the input is looked at.
TEST(CredentialHelperWithoutVault, ReportsTheOpenFailureFirst) {
  // Not part of the fixture, as it needs a bus with no keyring behind it rather than the shared
  // session.
  KeyringSession bus_only(KeyringSession::Keyring::absent);
  auto base = bus_only.environment();
  struct Case {
    const char* name;
    std::optional<std::string> address;
  };
  const Case places[] = {
      {"no session bus at all", std::nullopt},
      {"a bus address where nothing listens", "unix:path=/nonexistent/qv-bus"},
      {"a bus without the service", bus_only.bus_address()},
  };
  // With a vault open these would end in four different ways: no entry, an empty list, a missing
  // user name and an invalid action. Getting the open failure for each shows that it comes before
  // all of them.
  const Vars runs[] = {
      {"Get", "r", "u"},
      {"List", "r", std::nullopt},
      {"Get", "r", std::nullopt},
      {"unknown", "r", "u"},
  };
  for (const auto& place : places) {
    SCOPED_TRACE(place.name);
    auto env = base;
    if (place.address) {
      env["DBUS_SESSION_BUS_ADDRESS"] = *place.address;
    } else {
      // The child gets this map and nothing from the test's own environment, so erasing the name
      // leaves it with no address at all.
      env.erase("DBUS_SESSION_BUS_ADDRESS");
    }
    for (const auto& vars : runs) {
      SCOPED_TRACE(*vars.action);
      const auto r = run_child(kHelper, with_vars(env, vars));
      EXPECT_EQ(r.exit_code, 1);
      EXPECT_EQ(r.out, "");
      EXPECT_EQ(r.err.rfind(kOpenFailedPrefix, 0), 0u) << r.err;
      EXPECT_TRUE(ends_with_service_error(r.err.substr(std::string(kOpenFailedPrefix).size())))
          << r.err;
    }
    // A Set with its input left open still ends: the input is read only after the vault opened.
    ChildProcess set(kHelper, {}, with_vars(env, {"Set", "r", "u"}));
    const auto r = set.wait_with_stdin_open(std::chrono::seconds(30));
    EXPECT_EQ(r.exit_code, 1);
    EXPECT_EQ(r.err.rfind(kOpenFailedPrefix, 0), 0u) << r.err;
  }
}

}  // namespace
}  // namespace qv::testing
