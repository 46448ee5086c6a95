// The protocol's answers to failures of single vault steps, which a healthy keyring daemon does
// not produce on demand. The vault here is an in-memory one whose steps can be told to fail.

#include "vault_helper/vault_protocol.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace qv {
namespace {

struct StoredCredential {
  std::string user;
  std::string password;
};

// What the vault holds and which of its steps fail, shared by every handle the run opens.
struct VaultState {
  std::map<std::string, std::vector<StoredCredential>> resources;
  // Filled with the names that step() and password() use: "retrieve", "release", "read", "remove",
  // "create", "add" and "find".
  std::set<std::string> failing;  // step names
  // Users whose entries are found as usual but whose user_name() call fails.
  std::set<std::string> unreadable_names;
  // Puts a null pointer at the front of a search result that comes from `resources`; scripted
  // `finds` are not affected.
  bool null_element = false;
  int finds_failing = 0;  // this many searches fail before they succeed
  // What the next searches find, in order (nullopt: the search fails); then `resources`.
  std::deque<std::optional<std::vector<std::string>>> finds;
  bool removed_elsewhere = false;  // another run deletes the entry just before remove
  // The steps attempted, in order, refused ones included. user_name() leaves no trace here.
  std::vector<std::string> steps;

  // Records the name before deciding the outcome, so tests can count refused attempts as well. A
  // refusal for "add" reads "add refused" with code 0x80070005.
  VaultResult<void> step(const std::string& name) {
    steps.push_back(name);
    if (failing.count(name)) return tl::unexpected(VaultError{name + " refused", 0x80070005});
    return {};
  }
};

// Carries its resource along with the user because remove() and add() receive only the entry and
// must find the right list from it. The static_casts in ScriptedVault rely on every entry handed
// to it having been made by it.
class Entry final : public VaultEntry {
 public:
  // Parameters and fields share names; inside the parentheses the name means the parameter, so the
  // moves take from the arguments.
  Entry(std::string resource, std::string user, std::string password)
      : resource(std::move(resource)), user(std::move(user)), password(std::move(password)) {}
  std::string resource, user, password;
};

// Keeps no data of its own, only a reference to the test's VaultState, which must outlive it. A
// change made through one handle is therefore seen by the next one, and the test can inspect the
// state after the run.
class ScriptedVault final : public Vault {
 public:
  explicit ScriptedVault(VaultState& state) : s_(state) {}

  // Tells three outcomes apart: an error when the step is refused, an entry when the user is
  // stored, and a successful null pointer when there is none.
  VaultResult<std::unique_ptr<VaultEntry>> retrieve(std::string_view resource,
                                                    std::string_view user) override {
    if (auto ok = s_.step("retrieve"); !ok) return tl::unexpected(ok.error());
    for (const auto& c : s_.resources[std::string(resource)]) {
      if (c.user == user) return std::make_unique<Entry>(std::string(resource), c.user, c.password);
    }
    return std::unique_ptr<VaultEntry>();
  }
  // Logged as "release", apart from "read" in password(), so a test can fail either half of
  // getting a password.
  VaultResult<void> retrieve_password(VaultEntry&) override { return s_.step("release"); }
  // Does not go through step(), whose errors carry a text: this failure must have an empty
  // message, so that the code alone shows up in the output as 0x00000005.
  VaultResult<std::string> password(VaultEntry& e) override {
    if (s_.failing.count("read")) {
      s_.steps.push_back("read");
      return tl::unexpected(VaultError{"", 5});  // a failure without a message
    }
    s_.steps.push_back("read");
    return static_cast<Entry&>(e).password;
  }
  VaultResult<void> remove(VaultEntry& e) override {
    if (auto ok = s_.step("remove"); !ok) return ok;
    auto& list = s_.resources[static_cast<Entry&>(e).resource];
    // Matches by user name alone; the password held in the entry plays no part.
    std::erase_if(list, [&](const auto& c) { return c.user == static_cast<Entry&>(e).user; });
    // The entry is already erased when this failure is returned, as if another run had won the
    // race. The third value, true, sets it apart from the plain refusals of step().
    if (s_.removed_elsewhere) return tl::unexpected(VaultError{"No such object", 19, true});
    return {};
  }
  // Only builds the entry; nothing is stored until add(). A run that removed the old entry and
  // then fails here leaves the user without one.
  VaultResult<std::unique_ptr<VaultEntry>> create_credential(std::string_view resource,
                                                             std::string_view user,
                                                             std::string_view password) override {
    if (auto ok = s_.step("create"); !ok) return tl::unexpected(ok.error());
    return std::make_unique<Entry>(std::string(resource), std::string(user), std::string(password));
  }
  VaultResult<void> add(VaultEntry& e) override {
    if (auto ok = s_.step("add"); !ok) return ok;
    auto& entry = static_cast<Entry&>(e);
    // Appends without looking for the same user, so a Set that did not remove the old entry would
    // leave two behind.
    s_.resources[entry.resource].push_back({entry.user, entry.password});
    return {};
  }
  // Sources are tried in order: a refused "find", then the finds_failing countdown, then the
  // scripted `finds`, then `resources`. With finds holding nullopt and {"fixo"}, the first search
  // fails, the second returns fixo, and the third lists what is stored.
  VaultResult<std::vector<std::unique_ptr<VaultEntry>>> find_all_by_resource(
      std::string_view resource) override {
    if (auto ok = s_.step("find"); !ok) return tl::unexpected(ok.error());
    if (s_.finds_failing > 0) {
      --s_.finds_failing;
      return tl::unexpected(VaultError{"an item went away", 19});
    }
    std::vector<std::unique_ptr<VaultEntry>> out;
    if (!s_.finds.empty()) {
      auto found = std::move(s_.finds.front());
      // Each scripted answer serves one search, so it is taken off the queue even when it stands
      // for a failure.
      s_.finds.pop_front();
      if (!found) return tl::unexpected(VaultError{"an item went away", 19});
      for (const auto& user : *found)
        out.push_back(std::make_unique<Entry>(std::string(resource), user, ""));
      return out;
    }
    if (s_.null_element) out.push_back(nullptr);
    for (const auto& c : s_.resources[std::string(resource)]) {
      out.push_back(std::make_unique<Entry>(std::string(resource), c.user, c.password));
    }
    return out;
  }
  VaultResult<std::string> user_name(VaultEntry& e) override {
    const auto& user = static_cast<Entry&>(e).user;
    if (s_.unreadable_names.count(user)) return tl::unexpected(VaultError{"gone", 1});
    return user;
  }

 private:
  VaultState& s_;
};

// One run of the helper as a test writes it: {"List"} leaves the user as "ana" and the input
// empty, while {"Set", "ana", "new"} also supplies the password text.
struct Invocation {
  const char* action;
  const char* user = "ana";
  std::string input = {};
};

// Feeds vault_run() a made-up environment, input and vault opener, so no real process or vault is
// involved. The resource is fixed to "res", which is why tests fill state.resources["res"]. The
// lambdas capture locals by reference, which holds because vault_run() is called before they go
// out of scope.
VaultRun run(VaultState& state, const Invocation& r, std::optional<VaultError> open_failure = {}) {
  const std::map<std::string, std::string> env = {{VAULT_ACTION_VARIABLE, r.action},
                                                  {VAULT_RESOURCE_VARIABLE, "res"},
                                                  {VAULT_USERNAME_VARIABLE, r.user}};
  VaultIo io{[&](const char* name) -> std::optional<std::string> {
               auto found = env.find(name);
               if (found == env.end()) return std::nullopt;
               return found->second;
             },
             [&]() -> std::optional<std::string> { return r.input; },
             [&]() -> VaultResult<std::unique_ptr<Vault>> {
               // A given open_failure replaces the vault altogether, so no step can be recorded in
               // such a run.
               if (open_failure) return tl::unexpected(*open_failure);
               return std::make_unique<ScriptedVault>(state);
             }};
  return vault_run(io);
}

TEST(VaultProtocol, ErrorTextShowsMessageAndCode) {
  struct Case {
    const char* name;
    VaultError error;
    const char* expected;
  };
  // The code is printed as eight upper-case hex digits, so 5 becomes 0x00000005. Parentheses
  // appear only when a message precedes it, and a message of white space alone, " \n", gives the
  // bare code.
  const Case cases[] = {
      {"message and code", {"Element not found.", 0x80070490}, "Element not found. (0x80070490)"},
      {"trailing white space tidied",
       {"Access is denied.\r\n", 5},
       "Access is denied. (0x00000005)"},
      {"no message: the code alone", {"", 0x8000000E}, "0x8000000E"},
      {"a blank message counts as none", {" \n", 2}, "0x00000002"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(vault_error_text(c.error), c.expected);
  }
}

// Each case starts from one stored entry, ana with "old", refuses a single step, and checks both
// the answer and who is left in the vault. The second check shows how far the run got before it
// stopped.
TEST(VaultProtocol, FailingStepsGiveTheirOwnText) {
  struct Case {
    const char* name;
    Invocation invocation;
    std::set<std::string> failing;
    // Written as exit code, output, error text.
    VaultRun expected;
    std::vector<std::string> users_left;  // under "res" afterwards
  };
  // Set removes before it creates and adds, which decides what is left. With "remove" refused, ana
  // stays; with "create" or "add" refused, the removal has already happened and the list is empty.
  // A refused lookup in Get is no error but exit code 3 with no text, the answer for a missing
  // entry.
  const Case cases[] = {
      {"Get: a failed lookup counts as no entry", {"Get"}, {"retrieve"}, {3, "", ""}, {"ana"}},
      {"Get: releasing the password",
       {"Get"},
       {"release"},
       {1, "", "Não foi possível liberar a credencial local: release refused (0x80070005)\n"},
       {"ana"}},
      {"Get: reading the password",
       {"Get"},
       {"read"},
       {1, "", "Não foi possível ler a credencial local: 0x00000005\n"},
       {"ana"}},
      {"Set: removing the old entry keeps it",
       {"Set", "ana", "new"},
       {"remove"},
       {1, "", "Não foi possível substituir a credencial local: remove refused (0x80070005)\n"},
       {"ana"}},
      {"Set: preparing fails after the old entry is gone",
       {"Set", "ana", "new"},
       {"create"},
       {1, "", "Não foi possível preparar a credencial local: create refused (0x80070005)\n"},
       {}},
      {"Set: adding fails after the old entry is gone",
       {"Set", "ana", "new"},
       {"add"},
       {1, "", "Não foi possível salvar a credencial local: add refused (0x80070005)\n"},
       {}},
      {"Remove: removing",
       {"Remove"},
       {"remove"},
       {1, "", "Não foi possível remover a credencial local: remove refused (0x80070005)\n"},
       {"ana"}},
      {"List: a search that keeps failing is reported, not an empty list",
       {"List"},
       {"find"},
       {1, "", "Não foi possível listar as credenciais locais.\n"},
       {"ana"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VaultState state;
    state.resources["res"] = {{"ana", "old"}};
    state.failing = c.failing;
    const auto result = run(state, c.invocation);
    EXPECT_EQ(result.exit_code, c.expected.exit_code);
    EXPECT_EQ(result.output, c.expected.output);
    EXPECT_EQ(result.error, c.expected.error);
    std::vector<std::string> users;
    for (const auto& credential : state.resources["res"]) users.push_back(credential.user);
    EXPECT_EQ(users, c.users_left);
  }
}

TEST(VaultProtocol, SetReplacesByRemovingThenAdding) {
  VaultState state;
  state.resources["res"] = {{"ana", "old"}};
  // The line break at the end of the input belongs to the password and must be stored with it.
  const auto result = run(state, {"Set", "ana", "new\n"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(state.steps, (std::vector<std::string>{"retrieve", "remove", "create", "add"}));
  // Asserted, not just expected, because the next line indexes the first element.
  ASSERT_EQ(state.resources["res"].size(), 1u);
  EXPECT_EQ(state.resources["res"][0].password, "new\n");
}

// Success needs two good searches, so the failures tried sit on both sides of the edge. One
// failure takes 3 searches; limit - 2 failures use up the limit exactly and still succeed; limit -
// 1 failures leave room for a single good search, which nothing confirms, so the run reports an
// error.
TEST(VaultProtocol, FailedSearchesAreTriedAgainUpToTheLimit) {
  for (int failures : {1, VAULT_LIST_SEARCH_LIMIT - 2, VAULT_LIST_SEARCH_LIMIT - 1}) {
    SCOPED_TRACE(failures);
    VaultState state;
    state.resources["res"] = {{"ana", "1"}};
    state.finds_failing = failures;
    const auto result = run(state, {"List"});
    // Two searches that agree after the failed ones, or the limit reached first.
    const int searches = std::min(failures + 2, VAULT_LIST_SEARCH_LIMIT);
    // Builds a list of that many "find" entries, so a step of another kind would fail the
    // comparison as well.
    EXPECT_EQ(state.steps, std::vector<std::string>(static_cast<std::size_t>(searches), "find"));
    if (failures + 2 <= VAULT_LIST_SEARCH_LIMIT) {
      EXPECT_EQ(result.exit_code, 0);
      EXPECT_EQ(result.output, R"(["ana"])");
    } else {
      EXPECT_EQ(result.exit_code, 1);
      EXPECT_EQ(result.output, "");
      EXPECT_EQ(result.error, "Não foi possível listar as credenciais locais.\n");
    }
  }
}

// A search is answered only once it is confirmed against the one before: what that one found is
// still found, or gone from the vault. A short answer from a search that raced is never the list.
TEST(VaultProtocol, ListAnswersASearchOnlyOnceItLostNothingStillStored) {
  using Found = std::optional<std::vector<std::string>>;
  using Names = std::vector<std::string>;
  struct Case {
    const char* name;
    std::vector<Found> finds;       // what the first searches find; then what the vault holds
    std::vector<std::string> held;  // what the vault holds (and lookups find)
    std::set<std::string> failing;  // steps that fail
    const char* output;             // nullptr: the failure text
    // The exact number of searches expected, failed ones included.
    std::size_t searches;
  };
  std::vector<Found> unsettled;
  for (int i = 0; i < VAULT_LIST_SEARCH_LIMIT; ++i) {
    // Even searches find fixo and b, odd ones fixo and a. Each one lacks a name the previous one
    // had, and all three names are held, so no answer is ever confirmed.
    unsettled.emplace_back(i % 2 ? Names{"fixo", "a"} : Names{"fixo", "b"});
  }
  // In the third case, fixo is followed by an empty answer; fixo is still stored, so the empty
  // answer is refused. The third search finds fixo again, has lost nothing against the empty one,
  // and is taken. In the case with failed searches, the good second search is confirmed by the
  // fifth: failures in between do not discard it.
  const Case cases[] = {
      {"nothing changes: two searches", {}, {"fixo"}, {}, R"(["fixo"])", 2},
      {"a short first answer is not the list", {Names{}}, {"fixo"}, {}, R"(["fixo"])", 2},
      {"a short answer after a full one waits for the next",
       {Names{"fixo"}, Names{}},
       {"fixo"},
       {},
       R"(["fixo"])",
       3},
      {"an entry removed in between is left out at once",
       {Names{"fixo", "vai-e-vem"}},
       {"fixo"},
       {},
       R"(["fixo"])",
       2},
      {"a lookup that fails confirms nothing",
       {Names{"fixo", "vai-e-vem"}, Names{"fixo"}},
       {"fixo"},
       {"retrieve"},
       R"(["fixo"])",
       3},
      {"an entry added in between is taken",
       {Names{"fixo"}, Names{"fixo", "novo"}},
       {"fixo", "novo"},
       {},
       R"(["fixo","novo"])",
       2},
      {"failed searches in between do not count",
       {std::nullopt, Names{"fixo"}, std::nullopt, std::nullopt},
       {"fixo"},
       {},
       R"(["fixo"])",
       5},
      {"searches that never settle are reported",
       unsettled,
       {"fixo", "a", "b"},
       {},
       nullptr,
       static_cast<std::size_t>(VAULT_LIST_SEARCH_LIMIT)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    VaultState state;
    // The passwords are fillers; the last check below makes sure that none is read.
    for (const auto& user : c.held) state.resources["res"].push_back({user, "1"});
    state.finds.assign(c.finds.begin(), c.finds.end());
    state.failing = c.failing;
    const auto result = run(state, {"List"});
    if (c.output) {
      EXPECT_EQ(result.exit_code, 0);
      EXPECT_EQ(result.output, c.output);
      EXPECT_EQ(result.error, "");
    } else {
      EXPECT_EQ(result.exit_code, 1);
      EXPECT_EQ(result.output, "");
      EXPECT_EQ(result.error, "Não foi possível listar as credenciais locais.\n");
    }
    // Counts only searches, because lookups that check a vanished name are logged among the steps
    // too.
    EXPECT_EQ(std::count(state.steps.begin(), state.steps.end(), "find"),
              static_cast<std::ptrdiff_t>(c.searches));
    EXPECT_EQ(std::count(state.steps.begin(), state.steps.end(), "read"), 0) << "no password read";
  }
}

// Whoever deletes the entry, the goal of the removal is met. Remove must report success, and Set
// must go on to create and add instead of stopping.
TEST(VaultProtocol, AnEntryAnotherRunRemovedFirstCountsAsRemoved) {
  for (const Invocation& invocation : {Invocation{"Set", "ana", "new"}, Invocation{"Remove"}}) {
    SCOPED_TRACE(invocation.action);
    VaultState state;
    state.resources["res"] = {{"ana", "old"}};
    state.removed_elsewhere = true;
    const auto result = run(state, invocation);
    EXPECT_EQ(result.exit_code, 0) << result.error;
    EXPECT_EQ(result.error, "");
    std::vector<std::string> passwords;
    for (const auto& credential : state.resources["res"]) passwords.push_back(credential.password);
    // An empty input marks the Remove case, which leaves nothing; Set leaves only "new", since
    // "old" was erased by the refused removal.
    EXPECT_EQ(passwords, invocation.input.empty() ? std::vector<std::string>{}
                                                  : std::vector<std::string>{"new"});
  }
}

// The search result holds a null element, an entry with an unreadable name and a name with a
// broken byte. The first two are dropped without an error text; the third is kept in repaired
// form.
TEST(VaultProtocol, ListSkipsWhatItCannotReadAndNeverReadsPasswords) {
  VaultState state;
  state.resources["res"] = {{"user-b", "1"}, {"gone", "2"}, {"bad\xFFname", "3"}, {"user-a", "4"}};
  state.unreadable_names = {"gone"};
  state.null_element = true;
  const auto result = run(state, {"List"});
  EXPECT_EQ(result.exit_code, 0);
  // The order is the vault's own, user-b before user-a, not sorted. The byte 0xFF cannot occur in
  // UTF-8 and comes out as U+FFFD, the bytes EF BF BD.
  EXPECT_EQ(result.output, "[\"user-b\",\"bad\xEF\xBF\xBDname\",\"user-a\"]");
  EXPECT_EQ(result.error, "");
  // Only searches: the one answered and the one that confirmed it.
  EXPECT_EQ(state.steps, (std::vector<std::string>{"find", "find"}));
}

TEST(VaultProtocol, InvalidUtf8FromTheVaultIsReplaced) {
  VaultState state;
  state.resources["res"] = {{"ana", "pa\xFFss"}};
  const auto result = run(state, {"Get"});
  EXPECT_EQ(result.exit_code, 0);
  // The comparison is exact, so it also shows that Get adds no line break after the password.
  EXPECT_EQ(result.output, "pa\xEF\xBF\xBDss");
}

// The action is one that does not exist, yet the error is about opening the vault, which proves
// which check runs first. The message's own line break is trimmed before the code is appended.
TEST(VaultProtocol, OpenFailureComesBeforeTheActionIsExamined) {
  VaultState state;
  const auto result = run(state, {"Bogus"}, VaultError{"The service is gone.\n", 0x80040154});
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.output, "");
  EXPECT_EQ(result.error,
            "Não foi possível abrir o Cofre do Windows: The service is gone. (0x80040154)\n");
  EXPECT_TRUE(state.steps.empty());
}

}  // namespace
}  // namespace qv
