#include "commands/api_relay.h"

#include <gtest/gtest.h>

#include "commands/companion_app.h"

namespace qv {
namespace {

using testing::CompanionAppTest;
using testing::error_json;

using ApiRelayTest = CompanionAppTest;

TEST_F(ApiRelayTest, RequestWithoutBodyWritesNothing) {
  auto importer =
      this->importer({{"stdin_peek_ms", 200}, {"steps", {{{"out", "{\"itens\":[1,2]}\n"}}}}});
  // A missing body and a null body must give the same run, and " get " must arrive as GET.
  for (const Json& args :
       {Json{{"method", " get "}, {"path", " /api/admin/contas?limite=5 "}},
        Json{{"method", "GET"}, {"path", "/api/admin/contas?limite=5"}, {"body", nullptr}}}) {
    SCOPED_TRACE(args.dump());
    importer.clear_runs();
    auto answer = call("desktop_api", args);
    ASSERT_TRUE(answer.ok) << answer.value;
    EXPECT_EQ(answer.value, Json({{"itens", {1, 2}}}));
    const Json record = importer.only_run();
    EXPECT_EQ(record["args"], Json({"desktop-request", "--method", "GET", "--path",
                                    "/api/admin/contas?limite=5", "--json"}));
    // Nothing arrives and the stream stays open, so a companion must not read here until a line or
    // the end of input; the missing --body-stdin tells it so.
    EXPECT_EQ(record["stdin"], "");
    EXPECT_EQ(record["stdin_state"], "open");
  }
}

TEST_F(ApiRelayTest, AnyBodyButNullGoesToStandardInputAsCompactJson) {
  struct Case {
    const char* name;
    Json body;
    const char* stdin_bytes;
  };
  // Only null means no body, so false, 0, "" and [] are sent too. Each body ends in one line feed,
  // and a break inside a text stays escaped, so one line read is the whole body.
  const Case cases[] = {
      {"empty object", Json::object(), "{}\n"},
      {"keys in ascending order", Json::parse(R"({"b": 1, "a": {"d": [1, 2.5], "c": "ção"}})"),
       "{\"a\":{\"c\":\"ção\",\"d\":[1,2.5]},\"b\":1}\n"},
      {"false", false, "false\n"},
      {"zero", 0, "0\n"},
      {"empty string", "", "\"\"\n"},
      {"empty array", Json::array(), "[]\n"},
      {"text with a line break stays one line", "a\nb", "\"a\\nb\"\n"},
  };
  auto importer = this->importer({{"stdin_lines", 1}, {"steps", {{{"out", "true"}}}}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    importer.clear_runs();
    auto answer =
        call("desktop_api", {{"method", "post"}, {"path", "/api/admin/x"}, {"body", c.body}});
    ASSERT_TRUE(answer.ok) << answer.value;
    const Json record = importer.only_run();
    EXPECT_EQ(record["args"], Json({"desktop-request", "--method", "POST", "--path", "/api/admin/x",
                                    "--json", "--body-stdin"}));
    EXPECT_EQ(record["stdin"], c.stdin_bytes);
  }
}

TEST_F(ApiRelayTest, BodyIsKeptOffTheCommandLineAndEnvironment) {
  auto importer = this->importer({{"stdin_lines", 1}, {"steps", {{{"out", "{}"}}}}});
  ASSERT_TRUE(call("desktop_api", {{"method", "PUT"},
                                   {"path", "/api/admin/credenciais"},
                                   {"body", {{"token", "segredo-do-corpo"}}}})
                  .ok);
  testing::expect_secret_kept_off(importer.only_run(), "segredo-do-corpo");
}

TEST_F(ApiRelayTest, RefusalsAndInvalidAnswers) {
  struct Case {
    const char* name;
    Json args;
    Json script;
    const char* message;
  };
  // The first case expects the message about the method, in upper case, whatever the path is. The
  // NUL case fails a reader that stops at the NUL and accepts the {} before it. The nested case
  // must end in an ordinary refusal, not in exhausted stack.
  const Case cases[] = {
      {"method before path",
       {{"method", "head"}, {"path", "/x"}},
       Json::object(),
       "Método 'HEAD' não permitido."},
      {"scheme in the query",
       {{"method", "GET"}, {"path", " /api/admin/x?u=https://a "}},
       Json::object(),
       "Rota '/api/admin/x?u=https://a' não permitida."},
      {"two JSON values",
       {{"method", "GET"}, {"path", "/api/admin/x"}},
       {{"steps", {{{"out", "{\"a\":1}{\"b\":2}"}}}}},
       "A API retornou uma resposta inválida."},
      {"empty answer",
       {{"method", "GET"}, {"path", "/api/admin/x"}},
       Json::object(),
       "A API retornou uma resposta inválida."},
      {"a NUL and junk after the value",
       {{"method", "GET"}, {"path", "/api/admin/x"}},
       {{"steps", {{{"out_hex", "7b7d006a756e6b"}}}}},  // {} NUL junk
       "A API retornou uma resposta inválida."},
      {"an answer nested fifty thousand deep",
       {{"method", "GET"}, {"path", "/api/admin/x"}},
       {{"steps", {{{"out", std::string(50'000, '[') + std::string(50'000, ']')}}}}},
       "A API retornou uma resposta inválida."},
      {"failure default",
       {{"method", "GET"}, {"path", "/api/admin/x"}},
       {{"exit", 1}},
       "A comunicação com a API Quorvane falhou."},
  };
  auto importer = this->importer(Json::object());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    importer.script(c.script);
    auto answer = call("desktop_api", c.args);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.value, error_json(c.message));
  }
}

TEST_F(ApiRelayTest, BodyThatCannotBeWrittenAsJsonIsRefusedBeforeAnyRun) {
  auto importer = this->importer(Json::object());
  // The literal is split after \xff because a hex escape takes in every hex digit that follows,
  // and the next letter, a, is one.
  auto result = desktop_api(app(), "POST", "/api/admin/x",
                            Json{{"nome",
                                  "inv\xff"
                                  "alido"}});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().value, error_json("Corpo JSON inválido."));
  EXPECT_TRUE(importer.runs().empty());
}

}  // namespace
}  // namespace qv
