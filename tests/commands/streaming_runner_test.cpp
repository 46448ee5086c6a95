#include "commands/streaming_runner.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "commands/companion_app.h"

namespace qv {
namespace {

using testing::CompanionAppTest;
using testing::error_json;

std::vector<std::string> written(const std::vector<Json>& values) {
  std::vector<std::string> texts;
  for (const auto& value : values) texts.push_back(write_json(value));
  return texts;
}

TEST(StreamEventValues, OneEventPerLineHoldingOneJsonValue) {
  struct Case {
    const char* name;
    std::string chunk;
    std::vector<std::string> events;
  };
  const Case cases[] = {
      {"spaces around an object: sent compact", "  {\"a\": 1}  \n", {R"({"a":1})"}},
      {"text after the object: dropped", "{\"a\":1} fim\n", {}},
      {"keys sorted", "{\"b\":2,\"a\":1}\n", {R"({"a":1,"b":2})"}},
      {"array, number and string as they are", "[1,2]\n42\n\"oi\"\n", {"[1,2]", "42", "\"oi\""}},
      {"CR LF then LF in one chunk, in order",
       "{\"n\":1}\r\n{\"n\":2}\n",
       {R"({"n":1})", R"({"n":2})"}},
      {"blank lines send nothing", "\n   \t \n\r\n", {}},
      {"invalid UTF-8 inside a string becomes U+FFFD",
       "{\"t\":\"a\xff"
       "b\"}\n",
       {"{\"t\":\"a\xEF\xBF\xBD"
        "b\"}"}},
      {"last line without a break, lone CR at its end", "{\"x\":true}\r", {R"({"x":true})"}},
      {"line that is not JSON dropped, the next kept",
       "progresso 10%\n{\"ok\":1}\n",
       {R"({"ok":1})"}},
      {"two values on one line dropped", "{}{}\n", {}},
      {"Unicode space around the value is not JSON white space", "\u00a0{}\n", {}},
      {"large integers exact, huge ones double",
       "{\"i\":18446744073709551615,\"d\":123456789012345678901234567890}\n",
       {R"({"d":1.2345678901234568e+29,"i":18446744073709551615})"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(written(stream_event_values(c.chunk)), c.events);
  }
}

class StreamingRunnerTest : public CompanionAppTest {
 protected:
  CommandResult<Json> stream(std::optional<std::string> payload = std::nullopt) {
    return run_streaming_companion(app(), {"import", "--json"}, std::move(payload), channel_,
                                   "Padrão do fluxo.");
  }
  std::shared_ptr<testing::Recorder> recorder_ = std::make_shared<testing::Recorder>();
  testing::RecordingChannel channel_{recorder_};
};

TEST_F(StreamingRunnerTest, ForwardsEventsInOrderWhileTheChildRuns) {
  auto importer = this->importer(
      {{"stdin_peek_ms", 200},
       {"steps",
        {{{"out", "{\"type\":\"start\"}\r\n\n  \n{\"type\":\"progress\",\"done\":1}\n"}},
         {{"err", "aviso no stderr\n"}},
         {{"out", "não é JSON\n"}},
         {{"out_hex", "7b2274223a2261ff62227d0a"}},  // {"t":"a\xffb"}
         {{"out", "{\"type\":\"progress\"} lixo\n"}},
         {{"sleep_ms", 50}},
         {{"out", "{\"type\":\"done\",\"b\":2,\"a\":1}"}}}}});
  auto result = stream();
  ASSERT_TRUE(result) << result.error().value;
  EXPECT_EQ(*result, Json(nullptr));
  EXPECT_EQ(written(recorder_->events()),
            (std::vector<std::string>{R"({"type":"start"})", R"({"done":1,"type":"progress"})",
                                      "{\"t\":\"a\xEF\xBF\xBD"
                                      "b\"}",
                                      R"({"a":1,"b":2,"type":"done"})"}));
  // No payload: nothing written, and standard input open until the end.
  EXPECT_EQ(importer.only_run()["stdin"], "");
  EXPECT_EQ(importer.only_run()["stdin_state"], "open");
  EXPECT_EQ(importer.only_run()["args"], Json({"import", "--json"}));
  EXPECT_EQ(importer.only_run()["bridge"], fixture_.helper_path().string());
}

TEST_F(StreamingRunnerTest, EndRules) {
  struct Case {
    const char* name;
    Json script;
    bool ok;
    Json expected;
  };
  const Case cases[] = {
      {"exit 0 with nothing on standard output", Json::object(), true, nullptr},
      {"exit 0 despite errors on standard error",
       {{"steps", {{{"err", "{\"message\":\"m\"}\n"}}}}},
       true,
       nullptr},
      {"exit 2 with empty standard error", {{"exit", 2}}, false, error_json("Padrão do fluxo.")},
      {"the standard-error JSON line",
       {{"steps", {{{"err", "{\"type\":\"t\",\"message\":\"m\",\"code\":\"c\"}\n"}}}}, {"exit", 1}},
       false,
       Json{{"code", "c"}, {"message", "m"}}},
      {"whole standard error, trimmed",
       {{"steps", {{{"err", " caiu\r\n"}}}}, {"exit", 9}},
       false,
       error_json("caiu")},
      {"killed: no exit code", {{"signal", SIGKILL}}, false, error_json("Padrão do fluxo.")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    importer(c.script);
    auto result = stream();
    ASSERT_EQ(result.has_value(), c.ok);
    EXPECT_EQ(result ? *result : result.error().value, c.expected);
  }
}

// With SIGCHLD ignored the system reaps the child itself; the runner's waiter then cannot learn
// its status, and the stream closes without a termination event.
TEST_F(StreamingRunnerTest, StreamClosedWithoutTerminationIsAFailure) {
  importer({{"steps", {{{"out", "{\"n\":1}\n"}}}}, {"exit", 0}});
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  struct sigaction previous {};
  sigaction(SIGCHLD, &ignore, &previous);
  auto result = stream();
  sigaction(SIGCHLD, &previous, nullptr);
  ASSERT_FALSE(result) << "exit 0 is unknown to the run, so it must not answer null";
  EXPECT_EQ(result.error().value, error_json("No child processes (os error 10)"));
  EXPECT_EQ(written(recorder_->events()), std::vector<std::string>{R"({"n":1})"});
}

TEST_F(StreamingRunnerTest, LookupsComeBeforeAnyChild) {
  auto missing_companion = stream();
  ASSERT_FALSE(missing_companion);
  EXPECT_EQ(missing_companion.error().value["code"], "companion_required");

  auto importer = this->importer(Json::object());
  std::filesystem::remove(fixture_.helper_path());
  auto missing_helper = stream();
  ASSERT_FALSE(missing_helper);
  EXPECT_EQ(missing_helper.error().value,
            error_json("Componente de credenciais do Quorvane (Quorvane-Credencial.exe) não foi "
                       "encontrado. Reinstale o Quorvane Desktop."));
  EXPECT_TRUE(importer.runs().empty());
}

}  // namespace
}  // namespace qv
