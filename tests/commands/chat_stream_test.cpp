#include "commands/chat_stream.h"

#include <gtest/gtest.h>
#include <signal.h>

#include <thread>

#include "commands/companion_app.h"

namespace qv {
namespace {

using testing::CompanionAppTest;
using testing::error_json;
using testing::kChannel;

// Builds a valid request by default, so a test changes only the part it is about. A null folder
// leaves folderContext out altogether; a test that needs an explicit null sets it afterwards.
Json chat_args(std::string message, std::string mode = "pro", std::string effort = "low",
               Json folder = nullptr) {
  Json args = {{"threadId", "t-1"}, {"requestId", "r-1"}, {"message", message},
               {"mode", mode},      {"effort", effort},   {"onEvent", kChannel}};
  if (!folder.is_null()) args["folderContext"] = folder;
  return args;
}

// U+1F600 takes four bytes in UTF-8 and two UTF-16 units, so counting bytes, code points or units
// gives three different lengths for this text.
std::string astral(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += "\U0001F600";
  return text;
}

TEST(ChatPayload, TwoForms) {
  struct Case {
    const char* name;
    std::string message;
    std::optional<std::string> folder;
    bool ok;
    std::string expected;
  };
  // The ceiling of 200000 counts UTF-16 units. 100000 astral characters make exactly 200000 units
  // and pass although they take 400000 bytes; one more "a" makes 200001 and is refused. Blank
  // folder text is an error, not the same as none, while the message is passed on with its spaces.
  const Case cases[] = {
      {"message alone: a JSON string", "oi", std::nullopt, true, "\"oi\""},
      {"spaces kept, breaks escaped, UTF-8 unescaped", "  olá\n\"você\"  ", std::nullopt, true,
       "\"  olá\\n\\\"você\\\"  \""},
      {"with folder text: folder first", " m ", "pasta\ttexto\n", true,
       "{\"folderContext\":\"pasta\\ttexto\\n\",\"message\":\" m \"}"},
      {"blank folder text", "m", "   ", false, "O contexto de pasta chegou vazio."},
      {"empty folder text", "m", "", false, "O contexto de pasta chegou vazio."},
      {"exactly the limit", "m", std::string(200000, 'a'), true,
       "{\"folderContext\":\"" + std::string(200000, 'a') + "\",\"message\":\"m\"}"},
      {"one over the limit", "m", std::string(200001, 'a'), false,
       "O contexto de pasta passou do teto de 200 mil caracteres."},
      {"characters outside the BMP count two", "m", astral(100000), true,
       "{\"folderContext\":\"" + astral(100000) + "\",\"message\":\"m\"}"},
      {"one astral character over", "m", astral(100000) + "a", false,
       "O contexto de pasta passou do teto de 200 mil caracteres."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto payload = build_chat_payload(c.message, c.folder);
    ASSERT_EQ(payload.has_value(), c.ok);
    EXPECT_EQ(payload ? *payload : payload.error(), c.expected);
  }
}

using ChatStreamTest = CompanionAppTest;

TEST_F(ChatStreamTest, ChecksInOrderBeforeAnyChild) {
  struct Case {
    const char* name;
    Json args;
    const char* message;
  };
  // Rows with two faults fix the precedence: a bad mode or a bad effort is reported ahead of a
  // blank message. Modes and efforts are matched by exact case, so "Pro" and "HIGH" are refused.
  const Case cases[] = {
      {"mode in another case", chat_args("oi", "Pro"), "Modo de streaming não permitido."},
      {"bad mode wins over blank message", chat_args("  ", "turbo"),
       "Modo de streaming não permitido."},
      {"bad effort", chat_args("oi", "speed", "máximo"), "Nível de esforço inválido."},
      {"bad effort wins over blank message", chat_args("", "pro", "HIGH"),
       "Nível de esforço inválido."},
      {"blank message even with a folder text", chat_args(" \n ", "pro", "low", "pasta"),
       "Mensagem vazia."},
      {"folder text of spaces", chat_args("oi", "pro", "low", "   "),
       "O contexto de pasta chegou vazio."},
      {"folder text over the limit", chat_args("oi", "pro", "low", std::string(200001, 'x')),
       "O contexto de pasta passou do teto de 200 mil caracteres."},
  };
  auto importer = this->importer(Json::object());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto answer = call("desktop_chat_stream", c.args);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.value, error_json(c.message));
  }
  EXPECT_TRUE(importer.runs().empty());
}

TEST_F(ChatStreamTest, RunsWithNineArgumentsAndThePayloadLine) {
  struct Case {
    const char* name;
    Json args;
    std::vector<std::string> arguments;
    std::string stdin_bytes;
  };
  // Mode and effort are trimmed before they become arguments, but the message keeps its spaces.
  // Empty ids still occupy their places after --thread and --request, so the count stays at nine.
  Json empty_ids = chat_args(" olá ", " speed ", "\thigh ");
  empty_ids["threadId"] = "";
  empty_ids["requestId"] = "";
  Json null_folder = chat_args("oi");
  null_folder["folderContext"] = nullptr;
  const Case cases[] = {
      {"trimmed mode and effort, empty ids kept",
       empty_ids,
       {"chat-stream", "--thread", "", "--request", "", "--mode", "speed", "--effort", "high"},
       "\" olá \"\n"},
      {"null folder text is none",
       null_folder,
       {"chat-stream", "--thread", "t-1", "--request", "r-1", "--mode", "pro", "--effort", "low"},
       "\"oi\"\n"},
      {"with folder text",
       chat_args("pergunta", "pro", "medium", "arquivo.md\nconteúdo"),
       {"chat-stream", "--thread", "t-1", "--request", "r-1", "--mode", "pro", "--effort",
        "medium"},
       "{\"folderContext\":\"arquivo.md\\nconteúdo\",\"message\":\"pergunta\"}\n"},
  };
  // The second write carries two lines at once, yet three separate events are expected below, so
  // output must be split at line breaks and not by how it arrives.
  auto importer =
      this->importer({{"stdin_lines", 1},
                      {"stdin_peek_ms", 100},
                      {"steps",
                       {{{"out", "{\"type\":\"delta\",\"text\":\"O\"}\n"}},
                        {{"out", "{\"type\":\"delta\",\"text\":\"i\"}\n{\"type\":\"done\"}\n"}}}}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    importer.clear_runs();
    auto recorder = std::make_shared<testing::Recorder>();
    ASSERT_TRUE(
        dispatcher_.invoke_handler(testing::make_call("desktop_chat_stream", c.args, recorder)));
    auto answer = recorder->wait();
    ASSERT_TRUE(answer && answer->ok) << (answer ? answer->value : Json("no answer"));
    // Success itself carries no data; the chat text reaches the page only through the events on
    // the channel.
    EXPECT_EQ(answer->value, Json(nullptr));
    EXPECT_EQ(recorder->events(), (std::vector<Json>{{{"text", "O"}, {"type", "delta"}},
                                                     {{"text", "i"}, {"type", "delta"}},
                                                     {{"type", "done"}}}));
    const Json record = importer.only_run();
    EXPECT_EQ(record["args"], Json(c.arguments));
    EXPECT_EQ(record["stdin"], c.stdin_bytes);
    EXPECT_EQ(record["stdin_state"], "open");  // one line, and input left open
  }
}

TEST_F(ChatStreamTest, FailuresUseTheChatDefaultText) {
  // The child exits with code 3 and its script gives no output, so the command has nothing of the
  // child's to report and falls back to its own text.
  importer({{"stdin_lines", 1}, {"exit", 3}});
  auto answer = call("desktop_chat_stream", chat_args("oi"));
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.value, error_json("O agente do Chat Quorvane não concluiu."));
}

// The child shuts its input and lingers: the payload cannot be written, the command answers with
// the write's own failure at once, and the child is left running.
TEST_F(ChatStreamTest, PayloadThatCannotBeWrittenAnswersWithoutStoppingTheChild) {
  // No step of this test creates this file, so the child keeps waiting on it until it is killed at
  // the end.
  const auto release = fixture_.root() / "solta";
  auto importer =
      this->importer({{"steps", {{{"close_stdin", true}}, {{"wait_for_file", release.string()}}}}});
  // Larger than a pipe holds, so the write is still going when the input closes.
  auto answer =
      call("desktop_chat_stream", chat_args("oi", "pro", "low", std::string(150000, 'p')));
  EXPECT_FALSE(answer.ok);
  EXPECT_EQ(answer.value, error_json("Broken pipe (os error 32)"));
  const Json record = importer.only_run();
  // The pid is used for real signals below, so the test must stop here if there was no single run
  // to read it from.
  ASSERT_TRUE(record.is_object());
  const int pid = record["pid"].get<int>();
  // Signal 0 delivers nothing; it only asks whether the process can be signalled, so this check
  // does not disturb the child.
  EXPECT_EQ(kill(pid, 0), 0) << "the child was stopped";
  kill(pid, SIGKILL);  // the test's own child, not left to outlive its folder
}

}  // namespace
}  // namespace qv
