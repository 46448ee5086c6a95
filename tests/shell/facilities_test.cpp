// The facility commands, with a stand-in window whose file dialog answers what a user picked.
#include "shell/facilities.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "config/app_config.h"
#include "platform/opener.h"
#include "support/no_new_threads.h"
#include "support/recording_call.h"
#include "support/test_app.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using testing::Answer;
using testing::Recorder;

// Records each request the facility commands make of the window and answers file dialogs on the
// spot. choose_paths calls done before it returns, so a dialog command gets its paths without an
// event loop, and a test must set picks before it makes the call.
class StandInWindow : public WindowHost {
 public:
  std::string_view label() const override { return "main"; }
  void minimize() override { actions.push_back("minimize"); }
  void toggle_maximize() override { actions.push_back("toggle_maximize"); }
  void close() override { actions.push_back("close"); }
  void start_dragging() override { actions.push_back("start_dragging"); }
  void set_zoom(double factor) override { zoom = factor; }
  void choose_paths(const DialogRequest& request,
                    std::function<void(std::vector<fs::path>)> done) override {
    // The request is stored before done runs, so it can be inspected even if the answer turns out
    // wrong.
    requests.push_back(request);
    done(picks);
  }
  void restart() override { actions.push_back("restart"); }

  std::vector<std::string> actions;
  std::vector<DialogRequest> requests;
  std::vector<fs::path> picks;  // what the user picks; empty: cancels
  // Starts at 0, a factor the zoom command refuses, so a nonzero value here shows that a call
  // really reached the window.
  double zoom = 0;
};

// Stands in for the desktop's default handler.
class RecordingOpener : public Opener {
 public:
  // Filled by the command's work and kept without a lock, so the tests read it only once the
  // command has answered.
  std::vector<std::string> opened;

 protected:
  tl::expected<void, std::string> launch_default_for_uri(const std::string& uri) override {
    opened.push_back(uri);
    // An empty expected is success. The command's answer therefore depends on the checks made
    // before this point and not on a real desktop handler.
    return {};
  }
};

class FacilitiesTest : public ::testing::Test {
 protected:
  // The process id in the folder's name keeps test programs that run side by side apart. The
  // version and the opener enter the app after facilities_ was built on it, so commands have to
  // find them through the app when they run.
  FacilitiesTest()
      : services_(AppPaths{}),
        facilities_(services_.app(), window_),
        folder_(fs::temp_directory_path() / fmt::format("qv-facilities-{}", ::getpid())) {
    fs::create_directories(folder_);
    services_.app().version = std::string(PRODUCT_VERSION);
    services_.app().opener = &opener_;
  }
  ~FacilitiesTest() override { fs::remove_all(folder_); }

  // Sends a command without waiting for its answer, which a command that stays silent needs. The
  // recorder is shared between the responder and the test, so it outlives whichever of them
  // finishes first.
  std::shared_ptr<Recorder> start(const std::string& name, Json args) {
    auto recorder = std::make_shared<Recorder>();
    facilities_.run(FacilityCall{
        name, std::move(args), std::make_unique<testing::RecordingResponder>(recorder), {}});
    return recorder;
  }

  // Sends a command and waits up to ten seconds. Silence is recorded as a failure, but the test
  // goes on with a default Answer, so later expectations may fail as a consequence of the first
  // one.
  Answer call(const std::string& name, Json args = Json::object()) {
    auto answer = start(name, std::move(args))->wait(std::chrono::seconds(10));
    EXPECT_TRUE(answer.has_value()) << name << " did not answer";
    return answer.value_or(Answer{});
  }

  // Reads bytes unchanged. A file that cannot be opened gives an empty string, the same as an
  // empty file.
  static std::string read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  // The order of these members matters: facilities_ is built from services_ and window_, so both
  // must be declared before it. Destruction runs in reverse, so facilities_ goes while the window,
  // the opener and the app still exist.
  StandInWindow window_;
  RecordingOpener opener_;
  testing::TestApp services_;
  Facilities facilities_;
  fs::path folder_;
};

TEST_F(FacilitiesTest, OpenDialogPassesTheOptionsAndAnswersThePathOrNull) {
  window_.picks = {folder_ / "referencias.md"};
  // An option the shell does not know, here unknownKey, must be ignored and not refused. A single
  // pick is answered as a plain string, not as an array of one.
  Answer one =
      call("plugin:dialog|open", {{"options",
                                   {{"title", "Escolha"},
                                    {"filters", {{{"name", "Markdown"}, {"extensions", {"md"}}}}},
                                    {"unknownKey", 1}}}});
  EXPECT_TRUE(one.ok);
  EXPECT_EQ(one.value, (folder_ / "referencias.md").string());
  ASSERT_EQ(window_.requests.size(), 1u);
  const DialogRequest& request = window_.requests[0];
  EXPECT_EQ(request.kind, DialogRequest::Kind::Open);
  EXPECT_EQ(request.title, "Escolha");
  EXPECT_FALSE(request.directory);
  ASSERT_EQ(request.filters.size(), 1u);
  EXPECT_EQ(request.filters[0].name, "Markdown");
  EXPECT_EQ(request.filters[0].extensions, std::vector<std::string>{"md"});

  window_.picks = {folder_};
  Answer folder = call("plugin:dialog|open", {{"options", {{"directory", true}}}});
  EXPECT_EQ(folder.value, folder_.string());
  EXPECT_TRUE(window_.requests.back().directory);

  // With multiple set, the answer becomes an array that keeps the order of the picks.
  window_.picks = {folder_ / "a", folder_ / "b"};
  Answer many = call("plugin:dialog|open", {{"options", {{"multiple", true}}}});
  EXPECT_EQ(many.value, Json::array({(folder_ / "a").string(), (folder_ / "b").string()}));

  // No picks means the user cancelled. The answer is then null, even with multiple set, and not an
  // empty array.
  window_.picks = {};
  EXPECT_EQ(call("plugin:dialog|open", {{"options", {{"multiple", true}}}}).value, nullptr);
  EXPECT_EQ(call("plugin:dialog|save").value, nullptr);
}

TEST_F(FacilitiesTest, DialogOptionsOfTheWrongTypeAreArgumentErrors) {
  Answer answer = call("plugin:dialog|open", {{"options", {{"directory", "yes"}}}});
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.value,
            "invalid args `options` for command `plugin:dialog|open`: invalid type: string, "
            "expected a boolean");
  // The options are checked before the window is asked, so a bad option never shows a dialog.
  EXPECT_TRUE(window_.requests.empty());
}

TEST_F(FacilitiesTest, WriteFileWritesOnlyWhereASaveDialogOfThisRunPointed) {
  const fs::path chosen = folder_ / "relatorio.csv";
  const fs::path other = folder_ / "outro.csv";
  // The data is valid base64 for "a", so the path is the reason for this refusal.
  Answer refused = call("plugin:fs|write_file", {{"path", chosen.string()}, {"data", "YQ=="}});
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.value, fmt::format("the path {} was not chosen in a file dialog of this run",
                                       chosen.string()));
  EXPECT_FALSE(fs::exists(chosen));

  window_.picks = {chosen};
  ASSERT_EQ(call("plugin:dialog|save", {{"options", {{"defaultPath", "relatorio.csv"}}}}).value,
            chosen.string());
  EXPECT_EQ(window_.requests.back().default_path, "relatorio.csv");
  // The text decodes to 14 bytes: the ten of "data,mes;" with its newline, then two letters of two
  // UTF-8 bytes each. They must reach the file unchanged.
  Answer written =
      call("plugin:fs|write_file", {{"path", chosen.string()}, {"data", "ZGF0YSxtZXM7CsOnw6M="}});
  EXPECT_TRUE(written.ok) << written.value;
  EXPECT_EQ(written.value, nullptr);
  EXPECT_EQ(read(chosen), "data,mes;\n\xc3\xa7\xc3\xa3");

  // The same file again replaces it.
  EXPECT_TRUE(call("plugin:fs|write_file", {{"path", chosen.string()}, {"data", "eg"}}).ok);
  // "eg" is base64 without padding and decodes to the single byte "z". Finding only that byte
  // shows that the earlier 14 were cut away and not just overwritten at the start.
  EXPECT_EQ(read(chosen), "z");

  // Only the very text the dialog answered: another spelling may lead elsewhere through a link.
  fs::create_directory_symlink("/", folder_ / "link");
  // Tidied as text, link/../relatorio.csv looks like the chosen path. The system follows the link
  // to / first, and the parent of / is / itself, so it would open /relatorio.csv. The other
  // spellings, with a dot or relative, are refused as well.
  for (const fs::path& path : {other, folder_ / "link" / ".." / "relatorio.csv",
                               folder_ / "." / "relatorio.csv", fs::path("relatorio.csv")}) {
    SCOPED_TRACE(path);
    EXPECT_FALSE(call("plugin:fs|write_file", {{"path", path.string()}, {"data", ""}}).ok);
  }
  EXPECT_FALSE(fs::exists(other));
}

TEST_F(FacilitiesTest, WriteFileReportsBadArgumentsAndFailedWrites) {
  // The folder "sumiu" is never created, so a write to this path passes the dialog check and then
  // fails in the system.
  const fs::path missing_folder = folder_ / "sumiu" / "a.txt";
  window_.picks = {missing_folder};
  // Makes the path a chosen one. Without this the last case would get the refusal for unchosen
  // paths instead of the system's error.
  call("plugin:dialog|save");
  struct Case {
    const char* name;
    Json args;
    std::string expected;
  };
  // Each row has one thing wrong, so the expected text also shows which check answers. In "a*b="
  // the star lies outside the base64 alphabet.
  const Case cases[] = {
      {"no path",
       {{"data", ""}},
       "invalid args `path` for command `plugin:fs|write_file`: command plugin:fs|write_file "
       "missing required key path"},
      {"path not text",
       {{"path", 3}, {"data", ""}},
       "invalid args `path` for command `plugin:fs|write_file`: invalid type: number, expected a "
       "string"},
      {"data not base64",
       {{"path", missing_folder.string()}, {"data", "a*b="}},
       "invalid args `data` for command `plugin:fs|write_file`: the data is not standard base64"},
      {"folder gone",
       {{"path", missing_folder.string()}, {"data", "YQ=="}},
       fmt::format("failed to write {}: No such file or directory (os error 2)",
                   missing_folder.string())},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Answer answer = call("plugin:fs|write_file", c.args);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.value, c.expected);
  }
}

TEST_F(FacilitiesTest, OpenWriteAndCloseAFileThroughItsResource) {
  const fs::path chosen = folder_ / "saida.txt";
  // Opening follows the same rule as write_file: suitable options do not help while no dialog has
  // answered this path.
  EXPECT_FALSE(call("plugin:fs|open",
                    {{"path", chosen.string()}, {"options", {{"write", true}, {"create", true}}}})
                   .ok);
  window_.picks = {chosen};
  call("plugin:dialog|save");
  // The path is chosen by now, so this error comes from the options alone: they ask for reading.
  EXPECT_EQ(
      call("plugin:fs|open", {{"path", chosen.string()}, {"options", {{"read", true}}}}).value,
      "the file facility opens files for writing only");
  Answer opened = call("plugin:fs|open",
                       {{"path", chosen.string()},
                        {"options", {{"write", true}, {"create", true}, {"truncate", true}}}});
  // Stops the test here on failure, because the value would then be an error text and not a
  // resource id.
  ASSERT_TRUE(opened.ok) << opened.value;
  const Json rid = opened.value;
  // The answer counts decoded bytes, not characters: the first text has four characters but five
  // bytes, since its accented letter takes two. The second write continues where the first ended.
  EXPECT_EQ(call("plugin:fs|write", {{"rid", rid}, {"data", "b2zDoSA="}}).value, 5);
  EXPECT_EQ(call("plugin:fs|write", {{"rid", rid}, {"data", "bXVuZG8="}}).value, 5);
  EXPECT_TRUE(call("plugin:resources|close", {{"rid", rid}}).ok);
  EXPECT_EQ(read(chosen), "ol\xc3\xa1 mundo");
  // Closing removes the id, so a later write and a second close both get the same error.
  EXPECT_EQ(call("plugin:fs|write", {{"rid", rid}, {"data", ""}}).value,
            fmt::format("resource id {} is invalid", rid.get<std::uint32_t>()));
  EXPECT_EQ(call("plugin:resources|close", {{"rid", rid}}).value,
            fmt::format("resource id {} is invalid", rid.get<std::uint32_t>()));
}

TEST_F(FacilitiesTest, WindowWebViewAppAndProcessCommands) {
  EXPECT_EQ(call("plugin:app|version").value, "5.10.1");

  Answer zoom = call("plugin:webview|set_webview_zoom", {{"value", 1.25}});
  EXPECT_TRUE(zoom.ok);
  EXPECT_EQ(window_.zoom, 1.25);
  // Zero and negative factors are refused, and so is a number given as text, which is not
  // converted.
  for (const Json& bad : {Json(0), Json(-1), Json("1")}) {
    SCOPED_TRACE(bad.dump());
    EXPECT_FALSE(call("plugin:webview|set_webview_zoom", {{"value", bad}}).ok);
  }
  // Still the earlier factor: none of the refused values got through to the window.
  EXPECT_EQ(window_.zoom, 1.25);

  for (const char* command : {"minimize", "toggle_maximize", "start_dragging", "close"}) {
    SCOPED_TRACE(command);
    Answer answer = call(fmt::format("plugin:window|{}", command), {{"label", "main"}});
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.value, nullptr);
    EXPECT_EQ(window_.actions.back(), command);
  }
  // The command looks for a window with the given label. Only "main" exists here, so the call
  // fails and the count of actions stays at the four from the loop.
  Answer other = call("plugin:window|minimize", {{"label", "settings"}});
  EXPECT_EQ(other.value, "window not found: settings");
  EXPECT_EQ(window_.actions.size(), 4u);

  // Uses start because a restart leaves the command unanswered, and call would wait out its ten
  // seconds and fail. The action is checked at once, so the window must be asked before run
  // returns.
  auto restart = start("plugin:process|restart", Json::object());
  EXPECT_EQ(window_.actions.back(), "restart");
  EXPECT_EQ(restart->answers(), 0);
}

TEST_F(FacilitiesTest, WorkThatGetsNoThreadIsRefusedWithTheSystemsReason) {
  {
    // Applies to this block only. Inside it, opening an address fails for want of a thread, and
    // the command must answer with that error instead of staying silent or reaching the opener.
    testing::NoNewThreads no_threads;
    Answer refused = call("plugin:shell|open", {{"path", "https://example.com"}});
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.value,
              Json("no task could be started: Resource temporarily unavailable (os error 11)"));
    EXPECT_TRUE(opener_.opened.empty());
  }
  // The same call works once threads can start again, so the refusal leaves nothing blocked behind
  // it.
  EXPECT_TRUE(call("plugin:shell|open", {{"path", "https://example.com"}}).ok);
  EXPECT_EQ(opener_.opened, std::vector<std::string>{"https://example.com"});
}

TEST_F(FacilitiesTest, ShellOpenKeepsItsDefaultTargetCheck) {
  struct Case {
    const char* target;
    bool allowed;
  };
  // The refused rows fix how strict the match is: the scheme must be in lower case and start at
  // the first character, so "HTTPS:" and a leading space both fail, and a third slash cannot stand
  // where the host begins.
  const Case cases[] = {
      {"https://app.quorvane.com.br/privacy", true},
      {"http://example.com", true},
      {"mailto:suporte@quorvane.com.br", true},
      {"tel:5511999999999", true},
      {"https://a", false},  // the pattern wants more after the first word character
      {"file:///etc/passwd", false},
      {"/home/user/documento.pdf", false},
      {"javascript:alert(1)", false},
      {"HTTPS://example.com", false},
      {"ftp://example.com/x", false},
      {" https://example.com", false},
      {"https:///example.com", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    // The check is tested by itself and then through the command, so the two cannot drift apart.
    // The opener's count must grow by one for an allowed target and stay the same for a refused
    // one.
    EXPECT_EQ(shell_open_target_allowed(c.target), c.allowed);
    const std::size_t before = opener_.opened.size();
    Answer answer = call("plugin:shell|open", {{"path", c.target}});
    EXPECT_EQ(answer.ok, c.allowed) << answer.value;
    EXPECT_EQ(opener_.opened.size(), before + (c.allowed ? 1 : 0));
    if (c.allowed) {
      EXPECT_EQ(opener_.opened.back(), c.target);
    }
  }
  EXPECT_EQ(call("plugin:shell|open", {{"path", "file:///x"}}).value,
            "the target file:///x may not be opened: only mailto:, tel:, http and https addresses");
}

TEST_F(FacilitiesTest, GrantedCommandsWithNothingBehindThemSaySo) {
  // These names must be answered with an error, since a page waiting on a command without an
  // answer would wait for good.
  for (const char* name : {"plugin:menu|new", "plugin:tray|set_icon", "plugin:image|from_bytes",
                           "plugin:path|join", "plugin:event|listen"}) {
    SCOPED_TRACE(name);
    Answer answer = call(name);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.value, fmt::format("Command {} is not available in this shell", name));
  }
}

}  // namespace
}  // namespace qv
