/*
 * Drives the Dispatcher from the raw call to the recorded answer. The fixture connects an echoing
 * body to every command of the table, so the argument tests see how values are read and refused;
 * later tests connect their own bodies to study failures, threads and ordering. Each call goes
 * through invoke_handler with a Recorder, which collects channel messages and answers and lets the
 * test wait for a result that may come from another thread. Tests that need to see the moment of
 * the answer use the Recorder directly instead of the call helper.
 */
#include "dispatch/dispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <set>
#include <thread>

#include "common/os_error.h"
#include "support/no_new_threads.h"
#include "support/recording_call.h"
#include "support/test_app.h"

namespace qv {
namespace {

using testing::kChannel;
using testing::make_call;
using testing::Recorder;

// Bodies that echo what they were given, so the tests see the mechanism and not a command.
Json echo_args(const CommandSpec& command, const CommandArgs& args) {
  // The result has one key per argument in the command's spec, so keys that the caller added
  // beyond the spec do not show up in it.
  Json out = Json::object();
  for (const auto& arg : command.args) {
    switch (arg.kind) {
      case ArgKind::Text:
        out[std::string(arg.key)] = args.text(arg.key);
        break;
      case ArgKind::OptionalText:
        // The marker keeps an absent argument visible in the echo, where it would otherwise look
        // like a key nobody read.
        out[std::string(arg.key)] = args.optional_text(arg.key).value_or("<absent>");
        break;
      case ArgKind::AnyJson:
        // A null is echoed as null here, whereas an optional JSON argument given null is echoed as
        // absent.
        out[std::string(arg.key)] = args.json(arg.key);
        break;
      case ArgKind::OptionalJson:
        // Only absence is replaced: a given false stays false.
        out[std::string(arg.key)] = args.optional_json(arg.key).value_or("<absent>");
        break;
      case ArgKind::OptionalUnsigned: {
        auto value = args.optional_unsigned(arg.key);
        // The test is for presence, not for the number, so 0 is echoed as 0. Both branches are
        // wrapped in Json because the conditional needs one common type.
        out[std::string(arg.key)] = value ? Json(*value) : Json("<absent>");
        break;
      }
      case ArgKind::EventChannel:
      case ArgKind::OptionalEventChannel:
        if (auto channel = args.channel(arg.key)) {
          // Sending the key while the body still runs gives the ordering test a message that must
          // arrive ahead of the answer.
          channel->send(Json(std::string(arg.key)));
          out[std::string(arg.key)] = "<channel>";
        } else {
          out[std::string(arg.key)] = "<absent>";
        }
        break;
    }
  }
  return out;
}

// Each test gets its own app and dispatcher, so a body replaced in one test does not reach the
// next.
class DispatcherTest : public ::testing::Test {
 protected:
  DispatcherTest() : services_(AppPaths{}), dispatcher_(services_.app()) {
    for (const auto& command : command_specs()) {
      // The body refers to the table's own element, not to a copy, so the table must outlive the
      // dispatcher.
      dispatcher_.connect(command.name,
                          [&command](App&, const CommandArgs& args) -> CommandResult<Json> {
                            return echo_args(command, args);
                          });
    }
  }

  // Invokes a command, waits for its answer and returns it. The checks are EXPECT because ASSERT
  // cannot be used in a function that returns a value; after a missing answer the caller goes on
  // with an empty one.
  testing::Answer call(const std::string& name, Json args) {
    auto recorder = std::make_shared<Recorder>();
    EXPECT_TRUE(dispatcher_.invoke_handler(make_call(name, std::move(args), recorder)));
    auto answer = recorder->wait();
    EXPECT_TRUE(answer.has_value()) << name << " was never answered";
    return answer.value_or(testing::Answer{});
  }

  // The order matters: dispatcher_ is built from services_.app(), so services_ must be constructed
  // first and, by the reverse order of destruction, is destroyed last.
  testing::TestApp services_;
  Dispatcher dispatcher_;
};

TEST_F(DispatcherTest, TableHasTheSeventeenCommands) {
  // The set counts distinct names, so a name entered twice in the table would not help to reach
  // 17.
  std::set<std::string> names;
  for (const auto& command : command_specs()) {
    names.insert(std::string(command.name));
    // The bounds are the lengths of "desktop_api", 11, and "prepare_brain_directory", 23.
    EXPECT_GE(command.name.size(), 11u);
    EXPECT_LE(command.name.size(), 23u);
    EXPECT_EQ(command.synchronous, command.name == "prepare_brain_directory");
  }
  EXPECT_EQ(names.size(), 17u);
}

TEST_F(DispatcherTest, NamesMatchExactly) {
  // Wrong case, a trailing space, one letter less and one letter more must all miss.
  for (const char* name : {"Desktop_status", "desktop_status ", "desktop_statu", "desktop_statuss",
                           "plugin:app|version", ""}) {
    SCOPED_TRACE(name);
    auto recorder = std::make_shared<Recorder>();
    EXPECT_FALSE(dispatcher_.invoke_handler(make_call(name, Json::object(), recorder)));
    // An unhandled call must be left unanswered: false tells the caller that the reply is still
    // open.
    EXPECT_EQ(recorder->answers(), 0);
  }
  EXPECT_EQ(command_not_found_text("Desktop_status"), "Command Desktop_status not found");
}

TEST_F(DispatcherTest, UnconnectedCommandIsNotHandled) {
  testing::TestApp services;
  Dispatcher bare(services.app());
  auto recorder = std::make_shared<Recorder>();
  // The name is in the table but has no body here, which gives the same result as an unknown name.
  EXPECT_FALSE(bare.invoke_handler(make_call("desktop_status", Json::object(), recorder)));
  // Connecting accepts only names of the table, so a misspelt one fails at setup and not at the
  // first call.
  EXPECT_THROW(bare.connect("desktop_statu", nullptr), std::logic_error);
}

TEST_F(DispatcherTest, ArgumentErrors) {
  struct Case {
    const char* name;
    const char* command;
    Json args;
    const char* expected;
  };
  // Each message names the argument and the command before the reason. A missing key and a null
  // are different errors for required text. For an unsigned argument, -1 is an invalid value,
  // since it is an integer out of range, while "5" and 2.0 are invalid types, even though 2.0 is a
  // whole number.
  const Case cases[] = {
      {"missing password",
       "desktop_login",
       {{"server", "s"}, {"workspace", "w"}, {"username", "u"}},
       "invalid args `password` for command `desktop_login`: command desktop_login missing "
       "required key password"},
      {"first bad argument in reading order is reported",
       "desktop_login",
       {{"server", 1}, {"workspace", 2}},
       "invalid args `server` for command `desktop_login`: invalid type: integer `1`, expected a "
       "string"},
      {"null text is a type error",
       "open_external_url",
       {{"url", nullptr}},
       "invalid args `url` for command `open_external_url`: invalid type: null, expected a string"},
      {"boolean text",
       "brain_status",
       {{"brainPath", true}},
       "invalid args `brainPath` for command `brain_status`: invalid type: boolean `true`, "
       "expected a string"},
      {"optional text given a number",
       "desktop_chat_stream",
       {{"threadId", "t"},
        {"requestId", "r"},
        {"message", "m"},
        {"mode", "x"},
        {"effort", "e"},
        {"folderContext", 3},
        {"onEvent", kChannel}},
       "invalid args `folderContext` for command `desktop_chat_stream`: invalid type: integer "
       "`3`, expected a string"},
      {"negative unsigned",
       "chat_folder_read",
       {{"path", "/p"}, {"maxFiles", -1}},
       "invalid args `maxFiles` for command `chat_folder_read`: invalid value: integer `-1`, "
       "expected u64"},
      {"unsigned given as a string",
       "chat_folder_read",
       {{"path", "/p"}, {"maxFiles", "5"}},
       "invalid args `maxFiles` for command `chat_folder_read`: invalid type: string \"5\", "
       "expected u64"},
      {"fractional unsigned",
       "chat_folder_read",
       {{"path", "/p"}, {"maxTotalCharacters", 1.5}},
       "invalid args `maxTotalCharacters` for command `chat_folder_read`: invalid type: floating "
       "point `1.5`, expected u64"},
      {"whole float is still a float",
       "chat_folder_read",
       {{"path", "/p"}, {"maxFileCharacters", 2.0}},
       "invalid args `maxFileCharacters` for command `chat_folder_read`: invalid type: floating "
       "point `2.0`, expected u64"},
      {"credential absent",
       "provision_brain",
       {{"server", "s"}, {"brainPath", "b"}, {"deviceName", "d"}},
       "invalid args `credential` for command `provision_brain`: command provision_brain missing "
       "required key credential"},
      {"missing channel",
       "import_references",
       {{"inputPath", "/i"}, {"outputPath", "/o"}, {"accountSelector", "a"}},
       "invalid args `onEvent` for command `import_references`: command import_references "
       "missing required key onEvent"},
      {"null is no channel where one is required",
       "import_references",
       {{"inputPath", "/i"}, {"outputPath", "/o"}, {"accountSelector", "a"}, {"onEvent", nullptr}},
       "invalid args `onEvent` for command `import_references`: invalid type: null, expected a "
       "channel"},
      {"a value that is no channel",
       "ensure_companion",
       {{"key", "importer"}, {"onEvent", "x"}},
       "invalid args `onEvent` for command `ensure_companion`: invalid type: string \"x\", "
       "expected a channel"},
      {"sync command argument error",
       "prepare_brain_directory",
       {{"basePath", Json::array()}},
       "invalid args `basePath` for command `prepare_brain_directory`: invalid type: sequence, "
       "expected a string"},
  };
  // Unreadable arguments still count as handled, so call sees true from invoke_handler. The
  // rejection is a bare string, unlike the objects with a "message" that failing bodies give.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto answer = call(c.command, c.args);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.value, Json(c.expected));
  }
}

TEST_F(DispatcherTest, AcceptedArguments) {
  struct Case {
    const char* name;
    const char* command;
    Json args;
    Json expected;
  };
  // UINT64_MAX must come through exactly: a signed integer cannot hold it, and a double would
  // round it to 2 to the power of 64. A null body counts as absent, but a null credential is
  // passed on as a value, because that argument is required and may be any JSON.
  const Case cases[] = {
      {"extra keys ignored", "open_external_url", {{"url", "u"}, {"other", 1}}, {{"url", "u"}}},
      {"body null is absent",
       "desktop_api",
       {{"method", "GET"}, {"path", "/p"}, {"body", nullptr}},
       {{"method", "GET"}, {"path", "/p"}, {"body", "<absent>"}}},
      {"body false is given",
       "desktop_api",
       {{"method", "GET"}, {"path", "/p"}, {"body", false}},
       {{"method", "GET"}, {"path", "/p"}, {"body", false}}},
      {"credential null reaches the command",
       "provision_brain",
       {{"server", "s"}, {"credential", nullptr}, {"brainPath", "b"}, {"deviceName", "d"}},
       {{"server", "s"}, {"credential", nullptr}, {"brainPath", "b"}, {"deviceName", "d"}}},
      {"zero and absent unsigned",
       "chat_folder_read",
       {{"path", "/p"}, {"maxFiles", 0}, {"maxTotalCharacters", nullptr}},
       {{"path", "/p"},
        {"maxFiles", 0},
        {"maxTotalCharacters", "<absent>"},
        {"maxFileCharacters", "<absent>"}}},
      {"largest unsigned",
       "chat_folder_read",
       {{"path", "/p"}, {"maxFiles", UINT64_MAX}},
       {{"path", "/p"},
        {"maxFiles", UINT64_MAX},
        {"maxTotalCharacters", "<absent>"},
        {"maxFileCharacters", "<absent>"}}},
      {"optional text absent",
       "prepare_brain_directory",
       Json::object(),
       {{"basePath", "<absent>"}}},
      {"no arguments", "desktop_status", Json::object(), Json::object()},
      // Its channel is optional: without it the installation is the same, only unreported.
      {"ensure_companion without a channel",
       "ensure_companion",
       {{"key", "importer"}},
       {{"key", "importer"}, {"onEvent", "<absent>"}}},
      {"ensure_companion with a null channel",
       "ensure_companion",
       {{"key", "importer"}, {"onEvent", nullptr}},
       {{"key", "importer"}, {"onEvent", "<absent>"}}},
      {"ensure_companion with its channel",
       "ensure_companion",
       {{"key", "importer"}, {"onEvent", kChannel}},
       {{"key", "importer"}, {"onEvent", "<channel>"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto answer = call(c.command, c.args);
    EXPECT_TRUE(answer.ok) << answer.value;
    EXPECT_EQ(answer.value, c.expected);
  }
}

TEST_F(DispatcherTest, ChannelMessagesPrecedeTheAnswer) {
  auto recorder = std::make_shared<Recorder>();
  ASSERT_TRUE(dispatcher_.invoke_handler(
      make_call("ensure_companion", {{"key", "brain"}, {"onEvent", kChannel}}, recorder)));
  ASSERT_TRUE(recorder->wait().has_value());
  // The events are read as soon as the answer is in, so a message delivered after it could be
  // missed here.
  EXPECT_EQ(recorder->events(), std::vector<Json>{Json("onEvent")});
}

TEST_F(DispatcherTest, FailuresRejectWithTheErrorValueAndExceptionsStillAnswer) {
  // A second connect for the same name replaces the echoing body from the fixture.
  dispatcher_.connect("desktop_logout", [](App&, const CommandArgs&) -> CommandResult<Json> {
    return tl::unexpected(ErrorValue{Json{{"message", "Falhou."}, {"code", "x"}}});
  });
  auto failed = call("desktop_logout", Json::object());
  EXPECT_FALSE(failed.ok);
  // The expected keys are written in another order than in the body, so the comparison must not
  // depend on insertion order.
  EXPECT_EQ(failed.value, (Json{{"code", "x"}, {"message", "Falhou."}}));

  dispatcher_.connect("desktop_status", [](App&, const CommandArgs&) -> CommandResult<Json> {
    // The dispatcher has to catch this: an exception that leaves a thread's function ends the
    // program, and the page would get no answer.
    throw std::runtime_error("boom");
  });
  auto thrown = call("desktop_status", Json::object());
  EXPECT_FALSE(thrown.ok);
  EXPECT_EQ(thrown.value["message"], "Falha interna do Quorvane Desktop: boom");
}

TEST_F(DispatcherTest, ACallThatGetsNoThreadIsAnsweredAndTheProgramGoesOn) {
  {
    // The restriction lasts for this block only, so the last call of the test can start a thread
    // again.
    testing::NoNewThreads no_threads;
    auto recorder = std::make_shared<Recorder>();
    ASSERT_TRUE(dispatcher_.invoke_handler(make_call("desktop_status", Json::object(), recorder)));
    // With no worker to run on, the rejection must be given on the calling thread, which makes the
    // count certain without waiting.
    EXPECT_EQ(recorder->answers(), 1) << "answered before the handler returned";
    auto answer = recorder->wait();
    ASSERT_TRUE(answer.has_value());
    EXPECT_FALSE(answer->ok);
    // A failed thread start is reported like a thrown exception, with the same prefix, followed by
    // the system's text for EAGAIN.
    EXPECT_EQ(answer->value,
              (Json{{"message", "Falha interna do Quorvane Desktop: " + os_error_text(EAGAIN)}}));
    // The synchronous command needs no thread.
    auto sync = call("prepare_brain_directory", Json::object());
    EXPECT_TRUE(sync.ok) << sync.value;
  }
  auto later = call("desktop_status", Json::object());
  EXPECT_TRUE(later.ok) << later.value;
}

TEST_F(DispatcherTest, SynchronousCommandAnswersBeforeReturning) {
  std::thread::id body_thread;
  dispatcher_.connect("prepare_brain_directory",
                      [&](App&, const CommandArgs&) -> CommandResult<Json> {
                        // Writing to a local through a reference needs no lock, since the body is
                        // expected to run on this very thread before invoke_handler returns.
                        body_thread = std::this_thread::get_id();
                        return Json("/tmp/quorvane-brain");
                      });
  auto recorder = std::make_shared<Recorder>();
  ASSERT_TRUE(
      dispatcher_.invoke_handler(make_call("prepare_brain_directory", Json::object(), recorder)));
  // The count is read without wait(), which would hide an answer that came late.
  EXPECT_EQ(recorder->answers(), 1);  // before invoke_handler returned
  EXPECT_EQ(body_thread, std::this_thread::get_id());
}

TEST_F(DispatcherTest, AsynchronousCallsRunTogetherAndEachGetsOneAnswer) {
  // Every call blocks until all have started: they can only finish if none waits for another.
  constexpr int kCalls = 24;
  std::atomic<int> started{0};
  std::atomic<int> counter{0};
  dispatcher_.connect("desktop_status", [&](App&, const CommandArgs&) -> CommandResult<Json> {
    // The body counts itself first and then yields until the count is 24. If the dispatcher ran
    // fewer calls at once, the count would stay short and no body could return.
    ++started;
    while (started.load() < kCalls) std::this_thread::yield();
    // fetch_add returns the old value, so the 24 bodies answer with 0 to 23, each number once.
    return Json(counter.fetch_add(1));
  });
  std::vector<std::shared_ptr<Recorder>> recorders;
  for (int i = 0; i < kCalls; ++i) {
    // A Recorder per call ties each answer to its own call; a shared one could not show that one
    // call got two and another none.
    recorders.push_back(std::make_shared<Recorder>());
    ASSERT_TRUE(
        dispatcher_.invoke_handler(make_call("desktop_status", Json::object(), recorders.back())));
  }
  std::set<int> values;
  for (auto& recorder : recorders) {
    auto answer = recorder->wait();
    ASSERT_TRUE(answer.has_value());
    values.insert(answer->value.get<int>());
  }
  // Counting must wait until the workers are done, or a second answer still on its way would be
  // missed. The bodies also use started and counter by reference, and these end with this
  // function.
  services_.app().tasks->wait_idle();
  for (auto& recorder : recorders) EXPECT_EQ(recorder->answers(), 1);
  // Fewer than 24 different values would mean that two calls received the result of the same run.
  EXPECT_EQ(values.size(), static_cast<size_t>(kCalls));
}

}  // namespace
}  // namespace qv
