#include "commands/session_commands.h"

#include <gtest/gtest.h>

#include <future>

#include "commands/companion_app.h"

namespace qv {
namespace {

using testing::CompanionAppTest;
using testing::error_json;

constexpr char kOrigin[] = "https://painel.quorvane.test";

Json login_args(std::string server, std::string workspace, std::string username,
                std::string password) {
  return {
      {"server", server}, {"workspace", workspace}, {"username", username}, {"password", password}};
}

Json totp_args(std::string server, std::string code, std::string token) {
  return {{"server", server}, {"code", code}, {"sessionToken", token}};
}

using SessionCommandsTest = CompanionAppTest;

TEST_F(SessionCommandsTest, LoginRunsTheCompanionWithThePasswordOnStandardInputOnly) {
  const std::string password = "  s3nh@ Única  ";
  auto importer = this->importer(
      {{"stdin_lines", 1}, {"steps", {{{"out", "{\"workspace\":\"acme\",\"user\":\"ana\"}\n"}}}}});
  auto answer = call("desktop_login", login_args(" HTTPS://Painel.Quorvane.TEST:443/ ", "  acme  ",
                                                 "\tana ", password));
  ASSERT_TRUE(answer.ok) << answer.value;
  EXPECT_EQ(write_json(answer.value), R"({"user":"ana","workspace":"acme"})");

  const Json record = importer.only_run();
  EXPECT_EQ(record["args"],
            Json({"desktop-login", "--server", kOrigin, "--workspace", "acme", "--username", "ana",
                  "--password-stdin", "--json", "--app-version", "5.10.1"}));
  EXPECT_EQ(record["stdin"], password + "\n");
  EXPECT_EQ(record["bridge"], fixture_.helper_path().string());
  testing::expect_secret_kept_off(record, "s3nh@");
}

TEST_F(SessionCommandsTest, LoginChecksComeFirstAndInOrder) {
  struct Case {
    const char* name;
    Json args;
    const char* message;
  };
  std::string three_byte_51;
  for (int i = 0; i < 17; ++i) three_byte_51 += "€";
  const Case cases[] = {
      {"bad server wins over bad workspace", login_args("http://painel.test", "ab", "ana", "x"),
       "Use somente a origem HTTPS do painel, sem caminho, usuário, query ou fragmento."},
      {"server with a path", login_args("https://painel.test/x", "acme", "ana", "x"),
       "Use somente a origem HTTPS do painel, sem caminho, usuário, query ou fragmento."},
      {"not a URL", login_args("painel.test", "acme", "ana", "x"), "URL do painel inválida."},
      {"workspace of two", login_args(kOrigin, " ab ", "ana", "x"),
       "Workspace ou usuário inválido."},
      {"workspace of 51", login_args(kOrigin, std::string(51, 'w'), "ana", "x"),
       "Workspace ou usuário inválido."},
      {"workspace of 17 three-byte characters", login_args(kOrigin, three_byte_51, "ana", "x"),
       "Workspace ou usuário inválido."},
      {"blank user name", login_args(kOrigin, "acme", "   ", "x"),
       "Workspace ou usuário inválido."},
      {"user name of 121", login_args(kOrigin, "acme", std::string(121, 'u'), "x"),
       "Workspace ou usuário inválido."},
      {"bad workspace wins over bad password", login_args(kOrigin, "ab", "ana", ""),
       "Workspace ou usuário inválido."},
      {"empty password", login_args(kOrigin, "acme", "ana", ""), "Senha inválida."},
      {"password of 501", login_args(kOrigin, "acme", "ana", std::string(501, 'p')),
       "Senha inválida."},
  };
  auto importer = this->importer(Json::object());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto answer = call("desktop_login", c.args);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.value, error_json(c.message));
  }
  auto no_password =
      call("desktop_login", {{"server", kOrigin}, {"workspace", "acme"}, {"username", "ana"}});
  EXPECT_EQ(no_password.value,
            "invalid args `password` for command `desktop_login`: command "
            "desktop_login missing required key password");
  EXPECT_TRUE(importer.runs().empty()) << "a check let a companion start";
}

TEST_F(SessionCommandsTest, LoginLimitsThatAreAccepted) {
  struct Case {
    const char* name;
    Json args;
    const char* workspace;
    std::string stdin_bytes;
  };
  const std::string ascii_50(50, 'w');
  const Case cases[] = {
      {"workspace of 50 with spaces around", login_args(kOrigin, "  " + ascii_50 + " ", "a", "x"),
       ascii_50.c_str(), "x\n"},
      {"workspace of three", login_args(kOrigin, "abc", "a", "x"), "abc", "x\n"},
      {"password of one space", login_args(kOrigin, "acme", "ana", " "), "acme", " \n"},
      {"password of 500", login_args(kOrigin, "acme", "ana", std::string(500, 'p')), "acme",
       std::string(500, 'p') + "\n"},
  };
  auto importer = this->importer({{"stdin_lines", 1}, {"steps", {{{"out", "{}"}}}}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    importer.clear_runs();
    auto answer = call("desktop_login", c.args);
    ASSERT_TRUE(answer.ok) << answer.value;
    const Json record = importer.only_run();
    EXPECT_EQ(record["args"][4], c.workspace);
    EXPECT_EQ(record["stdin"], c.stdin_bytes);
  }
}

TEST_F(SessionCommandsTest, AnswersAreTheCompanionsJsonReadAgain) {
  struct Case {
    const char* name;
    const char* command;
    Json args;
    Json script;
    bool ok;
    std::string expected;
  };
  const Json login = login_args(kOrigin, "acme", "ana", "x");
  const Json totp = totp_args(kOrigin, "123456", "token");
  const Case cases[] = {
      {"login: not JSON",
       "desktop_login",
       login,
       {{"stdin_lines", 1}, {"steps", {{{"out", "ok"}}}}},
       false,
       R"({"message":"A API retornou uma sessão inválida."})"},
      {"login: the companion's error line with its code and details",
       "desktop_login",
       login,
       {{"stdin_lines", 1},
        {"steps",
         {{{"err",
            "{\"type\":\"error\",\"message\":\"Informe o código.\",\"code\":\"mfa_required\","
            "\"details\":{\"sessionToken\":\"pendente\"}}\n"}}}},
        {"exit", 1}},
       false,
       R"({"code":"mfa_required","details":{"sessionToken":"pendente"},"message":"Informe o código."})"},
      {"login: failure without words gives the default",
       "desktop_login",
       login,
       {{"stdin_lines", 1}, {"exit", 1}},
       false,
       R"({"message":"Não foi possível entrar no Quorvane."})"},
      {"status: numbers beyond 64 bits become doubles, others stay exact",
       "desktop_status",
       Json::object(),
       {{"steps",
         {{{"out",
            " {\"big\": 123456789012345678901234567890, \"exact\": "
            "18446744073709551615, \"neg\": -9223372036854775808}\n"}}}}},
       true,
       R"({"big":1.2345678901234568e+29,"exact":18446744073709551615,"neg":-9223372036854775808})"},
      {"status: empty output", "desktop_status", Json::object(), Json::object(), false,
       R"({"message":"A sessão local é inválida."})"},
      {"status: two JSON values",
       "desktop_status",
       Json::object(),
       {{"steps", {{{"out", "{}\n{}\n"}}}}},
       false,
       R"({"message":"A sessão local é inválida."})"},
      {"status: failure default",
       "desktop_status",
       Json::object(),
       {{"exit", 4}},
       false,
       R"({"message":"Não foi possível verificar a sessão do Quorvane."})"},
      {"logout: whatever it prints",
       "desktop_logout",
       Json::object(),
       {{"steps", {{{"out", "sessão encerrada"}}}}},
       true,
       "null"},
      {"logout: failure default",
       "desktop_logout",
       Json::object(),
       {{"exit", 1}},
       false,
       R"({"message":"Não foi possível encerrar a sessão local."})"},
      {"totp: not JSON",
       "desktop_totp_verify",
       totp,
       {{"stdin_lines", 1}},
       false,
       R"({"message":"A API retornou uma sessão inválida."})"},
      {"totp: failure default",
       "desktop_totp_verify",
       totp,
       {{"stdin_lines", 1}, {"exit", 1}},
       false,
       R"({"message":"Não foi possível confirmar o código de verificação."})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    importer(c.script);
    auto answer = call(c.command, c.args);
    EXPECT_EQ(answer.ok, c.ok);
    EXPECT_EQ(write_json(answer.value), c.expected);
  }
}

TEST_F(SessionCommandsTest, StatusAndLogoutCommandLinesWithNothingOnStandardInput) {
  auto importer = this->importer({{"stdin_peek_ms", 200}, {"steps", {{{"out", "{}"}}}}});
  ASSERT_TRUE(call("desktop_status").ok);
  EXPECT_EQ(importer.only_run()["args"], Json({"desktop-status", "--json"}));
  EXPECT_EQ(importer.only_run()["stdin"], "");
  EXPECT_EQ(importer.only_run()["stdin_state"], "open");
  importer.clear_runs();
  ASSERT_TRUE(call("desktop_logout").ok);
  EXPECT_EQ(importer.only_run()["args"], Json({"desktop-logout", "--json"}));
  EXPECT_EQ(importer.only_run()["stdin"], "");
}

TEST_F(SessionCommandsTest, TotpSendsTheCodeOnTheCommandLineAndTheTokenOnStandardInput) {
  const std::string token = " t0k3n-pendente-Ü ";
  auto importer =
      this->importer({{"stdin_lines", 1}, {"steps", {{{"out", "{\"verified\":true}"}}}}});
  auto answer =
      call("desktop_totp_verify", totp_args("https://painel.test:8443", " ab12CD ", token));
  ASSERT_TRUE(answer.ok) << answer.value;
  EXPECT_EQ(answer.value, Json({{"verified", true}}));
  const Json record = importer.only_run();
  EXPECT_EQ(record["args"], Json({"desktop-totp-verify", "--server", "https://painel.test:8443",
                                  "--code", "ab12CD", "--session-token-stdin", "--json"}));
  EXPECT_EQ(record["stdin"], token + "\n");
  testing::expect_secret_kept_off(record, "t0k3n");
}

TEST_F(SessionCommandsTest, TotpChecks) {
  const char* wrong_code =
      "O código não confere. Tente o próximo que o aplicativo mostrar, ou use um código de "
      "recuperação.";
  const char* expired = "A sessão pendente de verificação expirou. Volte e entre novamente.";
  struct Case {
    const char* name;
    Json args;
    const char* message;
  };
  const Case cases[] = {
      {"server first", totp_args("https://painel.test/?", "", ""),
       "Use somente a origem HTTPS do painel, sem caminho, usuário, query ou fragmento."},
      {"code of 21", totp_args(kOrigin, std::string(21, '1'), "t"), wrong_code},
      {"blank code", totp_args(kOrigin, "  ", "t"), wrong_code},
      {"token of spaces", totp_args(kOrigin, "123456", "   "), expired},
  };
  auto importer = this->importer(Json::object());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto answer = call("desktop_totp_verify", c.args);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.value, error_json(c.message));
  }
  EXPECT_TRUE(importer.runs().empty());
}

TEST_F(SessionCommandsTest, CallsMadeTogetherEachGetTheirOwnAnswer) {
  importer({{"steps", {{{"sleep_ms", 200}}, {{"out", "{\"ativa\":true}"}}}}});
  auto first = std::async(std::launch::async, [&] { return call("desktop_status"); });
  auto second = std::async(std::launch::async, [&] { return call("desktop_status"); });
  EXPECT_EQ(first.get().value, Json({{"ativa", true}}));
  EXPECT_EQ(second.get().value, Json({{"ativa", true}}));
}

}  // namespace
}  // namespace qv
