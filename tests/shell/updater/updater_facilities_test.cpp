// The updater's facility commands as the page calls them, through the shell's facilities, against
// the loopback release host.
#include "shell/updater/updater_facilities.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "shell/updater/loopback_https_server.h"
#include "shell/updater/minisign_signer.h"
#include "shell/updater/tar_archive.h"
#include "shell/updater/temp_dir.h"
#include "shell/updater/updater.h"
#include "support/recording_call.h"
#include "support/test_app.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using testing::Answer;
using testing::Recorder;

// Lets the facilities run without a real window. Window commands do nothing, and choose_paths
// drops its callback, so a command waiting for a chosen path would get no answer through it.
class QuietWindow : public WindowHost {
 public:
  std::string_view label() const override { return "main"; }
  void minimize() override {}
  void toggle_maximize() override {}
  void close() override {}
  void start_dragging() override {}
  void set_zoom(double) override {}
  void choose_paths(const DialogRequest&, std::function<void(std::vector<fs::path>)>) override {}
  void restart() override { restarts++; }
  int restarts = 0;
};

// Sets up version 5.10.1 on disk and a signed 5.11.0 on the loopback host, then registers the
// updater's commands on real facilities. Tests change the offer by calling publish again.
class UpdaterFacilitiesTest : public ::testing::Test {
 protected:
  UpdaterFacilitiesTest() {
    testing::write_file(program_ / "quorvane-desktop", "programa 5.10.1");
    const std::string package =
        testing::tar_archive({{"quorvane-desktop", "programa 5.11.0", '0', 0755}});
    // The signature covers the whole archive byte for byte, so the served body and the signed text
    // must be the same string.
    server_.serve("/pacote.tar", {200, package});
    publish("5.11.0", testing::base64(signer_.sign(package)));

    UpdaterOptions options;
    // An ordinary string, not a fmt pattern, so the double braces reach the updater as they are,
    // for it to replace with the current version.
    options.endpoints = {server_.origin() + "/latest.json?from={{current_version}}"};
    options.pubkey = signer_.public_key_base64();
    options.current_version = "5.10.1";
    options.program_dir = program_;
    options.trust.test_ca_file = authority_.ca_file;
    updater_ = std::make_unique<Updater>(options);
    services_.app().version = "5.10.1";
    // The app gets a plain pointer; `updater_` keeps ownership and must outlive the calls that use
    // it.
    services_.app().updater = updater_.get();
    add_updater_facilities(facilities_, services_.app());
  }

  // Replaces the feed served so far. The address is the same package whatever the version, and
  // `signature` must already be in base64, unlike in the updater's own tests.
  void publish(const std::string& version, const std::string& signature) {
    const Json feed = {{"version", version},
                       {"notes", "Notas da versão"},
                       {"platforms",
                        {{"linux-x86_64",
                          {{"url", server_.origin() + "/pacote.tar"}, {"signature", signature}}}}}};
    server_.serve("/latest.json", {200, write_json(feed), "application/json"});
  }

  // A call as the page makes it; an argument {"__channel": N} is the call's channel.
  std::pair<Answer, std::shared_ptr<Recorder>> call(const std::string& name, Json args) {
    // Shared between this function, the call's responder and the returned pair, so a test can
    // still read the channel's events after the answer.
    auto recorder = std::make_shared<Recorder>();
    Call made = testing::make_call(name, std::move(args), recorder);
    facilities_.run(FacilityCall{made.name, made.args, std::move(made.responder),
                                 std::move(made.open_channel)});
    // The answer may come after run has returned. With none in 60 seconds the test is marked
    // failed and a default Answer is returned, so the caller does not read an empty optional.
    auto answer = recorder->wait(std::chrono::seconds(60));
    EXPECT_TRUE(answer.has_value()) << name << " did not answer";
    return {answer.value_or(Answer{}), recorder};
  }

  // Declaration order matters, as initializers use the members above them: the authority writes
  // its file into the folder, the server takes the authority's certificate, and the facilities
  // take the app and the window. `updater_` is filled in by the constructor's body and, being
  // last, is destroyed first.
  testing::TempDir dir_;
  testing::TestAuthority authority_ = testing::TestAuthority::make(dir_.path());
  testing::LoopbackHttpsServer server_{authority_};
  testing::MinisignSigner signer_;
  fs::path program_ = dir_.path() / "Quorvane";
  testing::TestApp services_;
  QuietWindow window_;
  Facilities facilities_{services_.app(), window_};
  std::unique_ptr<Updater> updater_;
};

// Follows one resource id through its life: check hands it out, the install uses it, close
// releases it, and a second install with it is refused.
TEST_F(UpdaterFacilitiesTest, ChecksInstallsAndReleasesTheUpdate) {
  auto [found, unused] = call("plugin:updater|check", {{"timeout", 15000}});
  ASSERT_TRUE(found.ok) << found.value;
  ASSERT_TRUE(found.value.is_object());
  const auto rid = found.value["rid"].get<std::uint32_t>();
  // Compares the raw text, so key order counts as well. The date is null because this feed has no
  // pub_date. Doubled braces are fmt's escape for single ones.
  EXPECT_EQ(found.text, fmt::format(R"({{"rid":{},"currentVersion":"5.10.1","version":"5.11.0",)"
                                    R"("date":null,"body":"Notas da versão"}})",
                                    rid));

  auto [installed, events] =
      call("plugin:updater|download_and_install", {{"rid", rid}, {"onEvent", testing::kChannel}});
  ASSERT_TRUE(installed.ok) << installed.value;
  EXPECT_TRUE(installed.value.is_null());
  const auto texts = events->event_texts();
  // Started, at least one Progress and Finished. The number of chunks depends on how the bytes
  // arrive, so only the minimum is fixed.
  ASSERT_GE(texts.size(), 3u);
  // Header, one block of content, two end blocks.
  EXPECT_EQ(texts.front(), R"({"event":"Started","data":{"contentLength":2048}})");
  EXPECT_EQ(texts.back(), R"({"event":"Finished"})");
  std::uint64_t downloaded = 0;
  // Skips the first and last events; `i + 1 < size` avoids subtracting from an unsigned size.
  for (std::size_t i = 1; i + 1 < texts.size(); ++i) {
    const Json event = events->events()[i];
    // Rebuilding the text from the parsed number shows that the event holds nothing besides the
    // chunk's length.
    EXPECT_EQ(texts[i], fmt::format(R"({{"event":"Progress","data":{{"chunkLength":{}}}}})",
                                    event["data"]["chunkLength"].get<std::uint64_t>()));
    downloaded += event["data"]["chunkLength"].get<std::uint64_t>();
  }
  // Four tar blocks of 512 bytes, matching the length announced by Started.
  EXPECT_EQ(downloaded, 2048u);
  EXPECT_EQ(testing::read_file(program_ / "quorvane-desktop"), "programa 5.11.0");

  // The install leaves the id registered, so closing it still succeeds; only after that does the
  // id become invalid.
  auto [closed, unused2] = call("plugin:resources|close", {{"rid", rid}});
  EXPECT_TRUE(closed.ok) << closed.value;
  auto [again, unused3] =
      call("plugin:updater|download_and_install", {{"rid", rid}, {"onEvent", testing::kChannel}});
  EXPECT_FALSE(again.ok);
  EXPECT_EQ(again.value, fmt::format("resource id {} is invalid", rid));
}

TEST_F(UpdaterFacilitiesTest, AnswersNullWithoutAnUpdateAndRejectsFailures) {
  publish("5.10.1", "eA==");
  auto [none, unused] = call("plugin:updater|check", {{"timeout", 15000}});
  ASSERT_TRUE(none.ok) << none.value;
  EXPECT_EQ(none.text, "null");

  // A new signer has its own key, which differs from the configured one. The check still offers
  // the update, because the key is compared at install time.
  publish("5.11.0", testing::base64(testing::MinisignSigner().sign("outro pacote")));
  auto [found, unused2] = call("plugin:updater|check", Json::object());
  ASSERT_TRUE(found.ok) << found.value;
  auto [refused, events] = call("plugin:updater|download_and_install",
                                {{"rid", found.value["rid"]}, {"onEvent", testing::kChannel}});
  EXPECT_FALSE(refused.ok);
  ASSERT_TRUE(refused.value.is_string());
  EXPECT_TRUE(refused.value.get<std::string>().starts_with("the update was signed with key "));
  // The refusal comes before Started, so the page sees no progress for a package that will not be
  // installed.
  EXPECT_TRUE(events->events().empty());
  EXPECT_EQ(testing::read_file(program_ / "quorvane-desktop"), "programa 5.10.1");

  struct Case {
    const char* name;
    const char* command;
    Json args;
    const char* error;
  };
  const Case cases[] = {
      {"no channel",
       "plugin:updater|download_and_install",
       {{"rid", 1}},
       "invalid args `onEvent` for command `plugin:updater|download_and_install`: expected a "
       "channel"},
      {"no rid",
       "plugin:updater|download_and_install",
       {{"onEvent", testing::kChannel}},
       "invalid args `rid` for command `plugin:updater|download_and_install`: command "
       "plugin:updater|download_and_install missing required key rid"},
      {"unknown rid",
       "plugin:updater|download_and_install",
       {{"rid", 999}, {"onEvent", testing::kChannel}},
       "resource id 999 is invalid"},
      {"negative time-out",
       "plugin:updater|check",
       {{"timeout", -1}},
       "invalid args `timeout` for command `plugin:updater|check`: expected a number of "
       "milliseconds"},
  };
  // The updater is still in place here, so each error comes from the arguments alone. The messages
  // are compared whole, since the page receives them as they are.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto [answer, unused3] = call(c.command, c.args);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.value, c.error);
  }

  // The commands look at the app's pointer on each call, not only when they were registered, so
  // clearing it now is enough to make check fail.
  services_.app().updater = nullptr;
  auto [unavailable, unused4] = call("plugin:updater|check", {{"timeout", 15000}});
  EXPECT_FALSE(unavailable.ok);
  EXPECT_EQ(unavailable.value, "the updater is not available: the program's folder is unknown");
}

}  // namespace
}  // namespace qv
