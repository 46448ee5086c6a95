// Where the page's calls go: the authority and the facilities, or the program's dispatcher.
#include "shell/command_router.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "config/app_config.h"
#include "config/capability.h"
#include "config/permissions/permission_catalogue.h"
#include "support/recording_call.h"
#include "support/test_app.h"

namespace qv {
namespace {

using testing::Answer;
using testing::make_call;
using testing::Recorder;

// Lets the facilities be built without a real window. choose_paths never calls its callback, so a
// command that waits for chosen paths would get no answer here.
class NoWindow : public WindowHost {
 public:
  std::string_view label() const override { return "main"; }
  void minimize() override {}
  void toggle_maximize() override {}
  void close() override {}
  void start_dragging() override {}
  void set_zoom(double) override {}
  void choose_paths(const DialogRequest&,
                    std::function<void(std::vector<std::filesystem::path>)>) override {}
  void restart() override {}
};

class CommandRouterTest : public ::testing::Test {
 protected:
  // Wires the router to a real dispatcher, real facilities and a real authority, so the tests see
  // their combined answers. The check turns a caller into an origin: its own pages count as local,
  // others as remote with their address. Two commands are connected, one that succeeds and one
  // that fails, to follow both results through the router.
  CommandRouterTest()
      : services_(AppPaths{}),
        dispatcher_(services_.app()),
        facilities_(services_.app(), window_),
        authority_(build_permission_catalogue(), grants()),
        router_(
            dispatcher_,
            [this](std::string_view name, const Caller& caller) {
              return authority_.check_call(name, caller.window_label, caller.webview_label,
                                           caller.own_origin ? ExecutionOrigin::local()
                                                             : ExecutionOrigin::remote(caller.url));
            },
            facilities_) {
    // The version test below compares with a fixed text, so a change of PRODUCT_VERSION has to be
    // made there as well.
    services_.app().version = std::string(PRODUCT_VERSION);
    dispatcher_.connect("companion_status", [](App&, const CommandArgs&) -> CommandResult<Json> {
      return Json::array({"status"});
    });
    dispatcher_.connect("prepare_brain_directory",
                        [](App&, const CommandArgs&) -> CommandResult<Json> {
                          return tl::unexpected(error_message_value("falhou"));
                        });
  }

  // Sends one call with empty arguments and returns its answer together with the number of answers
  // given, so that a test can catch a call answered twice.
  std::pair<Answer, int> route(const std::string& name, Caller caller = own()) {
    auto recorder = std::make_shared<Recorder>();
    router_.route(make_call(name, Json::object(), recorder), caller);
    auto answer = recorder->wait(std::chrono::seconds(10));
    // A second answer could still come from a task that is running. Waiting until the tasks are
    // done makes the count final.
    services_.app().tasks->wait_idle();
    EXPECT_TRUE(answer.has_value()) << name;
    return {answer.value_or(Answer{}), recorder->answers()};
  }

  // Takes the grants the program itself is built with, so the allowed and refused names below
  // follow the real capability and change with it.
  static AuthorityRecords grants() {
    AuthorityRecords records;
    records.grants = *build_capability_grants();
    return records;
  }

  static Caller own() { return Caller{"main", "main", true, "quorvane://localhost/"}; }

  // The order matters: members are built from top to bottom, and the later ones are given
  // references to the earlier ones. The router comes last because it uses the dispatcher, the
  // facilities and, through its check, the authority.
  NoWindow window_;
  testing::TestApp services_;
  Dispatcher dispatcher_;
  Facilities facilities_;
  CommandAuthority authority_;
  CommandRouter router_;
};

TEST_F(CommandRouterTest, ProgramCommandsFromThePageGoToTheDispatcher) {
  auto [ok, ok_count] = route("companion_status");
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.value, Json::array({"status"}));
  EXPECT_EQ(ok_count, 1);
  auto [failed, failed_count] = route("prepare_brain_directory");
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.value, Json({{"message", "falhou"}}));
  EXPECT_EQ(failed_count, 1);
}

TEST_F(CommandRouterTest, NamesNobodyHandlesAreNotFoundOnce) {
  // Near misses of a connected name, by case and by an added digit, show that the match is exact.
  // The empty name and a bare "plugin" are treated as ordinary unknown names and not as facility
  // commands.
  for (const char* name :
       {"Companion_status", "companion_status2", "desktop_login", "", "plugin"}) {
    SCOPED_TRACE(name);
    auto [answer, count] = route(name);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.value, fmt::format("Command {} not found", name));
    EXPECT_EQ(count, 1);
  }
}

TEST_F(CommandRouterTest, FacilityCommandsAreCheckedByTheAuthorityFirst) {
  EXPECT_EQ(route("plugin:app|version").first.value, "5.10.1");
  // This command passes the authority but has no facility behind it, so its message differs from
  // both a refusal and an unknown name.
  EXPECT_EQ(route("plugin:menu|new").first.value,
            "Command plugin:menu|new is not available in this shell");
  auto [refused, count] = route("plugin:fs|read_file");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.value, "Command plugin:fs|read_file not allowed by ACL");
  EXPECT_EQ(count, 1);
  EXPECT_EQ(route("plugin:process|exit").first.value,
            "Command plugin:process|exit not allowed by ACL");
  // The same command was allowed above. Only the window and webview labels differ, so the grant
  // depends on where the call comes from.
  EXPECT_EQ(
      route("plugin:app|version", Caller{"settings", "settings", true, "quorvane://localhost/"})
          .first.value,
      "Command plugin:app|version not allowed by ACL");
}

TEST_F(CommandRouterTest, CallsFromAnotherOriginAreRefusedWhateverTheyName) {
  // A connected command, a granted facility command and an unknown name get the same refusal. The
  // origin is therefore judged before the name is looked up, and a foreign page cannot learn from
  // the answer which names exist.
  for (const char* name : {"companion_status", "plugin:app|version", "nothing"}) {
    SCOPED_TRACE(name);
    auto [answer, count] = route(name, Caller{"main", "main", false, "https://example.com/"});
    EXPECT_EQ(answer.value, fmt::format("Command {} not allowed by ACL", name));
    EXPECT_EQ(count, 1);
  }
}

}  // namespace
}  // namespace qv
