/*
 * Runs the companion through run_companion_command and looks up the credential helper that every
 * run needs first. Each test arranges the helper and a scripted importer under the fixture, runs a
 * command, then compares the result and, where it matters, the importer's record of arguments,
 * input and bridge path. The stages are checked in the order they take effect: helper, companion,
 * start, secret, exit code. A test that never calls importer(...) runs with no companion
 * installed.
 */
#include "commands/companion_runner.h"

#include <gtest/gtest.h>
#include <signal.h>

#include "commands/companion_app.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using testing::CompanionAppTest;
using testing::error_json;

constexpr char kHelperMissing[] =
    "Componente de credenciais do Quorvane (Quorvane-Credencial.exe) não foi encontrado. "
    "Reinstale o Quorvane Desktop.";

class CompanionRunnerTest : public CompanionAppTest {
 protected:
  // Every run names the companion "importer" and carries the same fallback message, which reaches
  // a result only when the child fails and says nothing on standard error.
  CommandResult<std::string> run(std::vector<std::string> arguments,
                                 std::optional<std::string> secret = std::nullopt) {
    return run_companion_command(
        app(), {std::move(arguments), std::move(secret), "importer", "Falhou por padrão."});
  }
};

TEST_F(CompanionRunnerTest, CredentialHelperBesideTheProgramThenInTheBuildTree) {
  const fs::path dev = fixture_.root() / "build" / "bin" / "Quorvane-Credencial.exe";
  testing::write_file(dev, "");
  const fs::path beside = fixture_.helper_path();
  const fs::path elsewhere = fixture_.root() / "outro";
  fs::create_directories(elsewhere);
  testing::write_file(elsewhere / "alvo", "");

  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::optional<fs::path> exe_dir;
    std::optional<fs::path> dev_path;
    std::optional<fs::path> expected;  // none: the helper message
  };
  // The cases share one disk and run in this order, each starting from what the last one left. The
  // helper deleted in the second is still gone in the fourth, where fs::remove finds nothing and
  // returns false without throwing. The fifth must first clear the folder the fourth created. For
  // the link, the expected path is the link itself and not its target "alvo".
  const Case cases[] = {
      {"beside the program comes first", [] {}, fixture_.program_dir(), dev, beside},
      {"build tree when the program folder has none", [&] { fs::remove(beside); },
       fixture_.program_dir(), dev, dev},
      {"program folder unknown", [] {}, std::nullopt, dev, dev},
      {"a folder of that name is not the helper",
       [&] {
         fs::remove(beside);
         fs::create_directory(beside);
       },
       fixture_.program_dir(), std::nullopt, std::nullopt},
      {"a link to a file counts",
       [&] {
         fs::remove_all(beside);
         fs::create_symlink(elsewhere / "alvo", beside);
       },
       fixture_.program_dir(), std::nullopt, beside},
      {"neither", [&] { fs::remove_all(beside); }, fixture_.program_dir(),
       fixture_.root() / "nao-existe", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    app().paths.executable_dir = c.exe_dir;
    app().paths.dev_credential_helper = c.dev_path;
    auto found = find_credential_helper(app());
    if (c.expected) {
      ASSERT_TRUE(found) << found.error().message();
      EXPECT_EQ(*found, c.expected->string());
    } else {
      ASSERT_FALSE(found);
      EXPECT_EQ(found.error().value, error_json(kHelperMissing));
    }
  }
}

// With neither part present the helper is the one reported, and with the importer installed the
// answer is the same and no child has run. Looking for the companion first would change the first
// answer.
TEST_F(CompanionRunnerTest, MissingHelperIsReportedBeforeAnythingElse) {
  fs::remove(fixture_.helper_path());
  auto nothing_installed = run({"desktop-status"});
  ASSERT_FALSE(nothing_installed);
  EXPECT_EQ(nothing_installed.error().value, error_json(kHelperMissing));

  // The local variable hides the member function of the same name, even inside its own
  // initialiser, so this-> is required.
  auto importer = this->importer(Json::object());
  auto installed = run({"desktop-status"});
  ASSERT_FALSE(installed);
  EXPECT_EQ(installed.error().value, error_json(kHelperMissing));
  EXPECT_TRUE(importer.runs().empty());
}

// The helper exists here, so the lookup passes it and stops at the companion. The error is
// compared as serialised text, which fixes the key order as well as the values.
TEST_F(CompanionRunnerTest, MissingCompanionGivesTheCompanionRequiredError) {
  auto result = run({"desktop-status"});
  ASSERT_FALSE(result);
  EXPECT_EQ(write_json(result.error().value),
            R"({"code":"companion_required","details":{"companion":"importer",)"
            R"("downloadBytes":22992662,"label":"Componente de conexão"},)"
            R"("message":"Componente de conexão ainda não está neste computador. )"
            R"(Baixe o componente (22 MB) para usar este recurso."})");
}

TEST_F(CompanionRunnerTest, OutcomeFollowsTheExitCodeAlone) {
  struct Case {
    const char* name;
    Json script;
    bool ok;
    std::string expected;  // standard output, or the error value as JSON
  };
  // Mixes LF and CR LF and ends in a line break, so trimming, splitting into lines or parsing and
  // rewriting the JSON would alter it and fail the comparison.
  const std::string multi_line = "{\n  \"a\": 1,\r\n  \"b\": [2]\n}\n";
  // Exit 0 returns standard output untouched, whatever standard error holds. Any other end drops
  // standard output and builds the error from standard error: "quebrou\r\n" becomes the message
  // "quebrou", blank text gives the fallback, and a JSON line is used in place of the plain
  // progress line before it.
  const Case cases[] = {
      {"JSON over several lines, every byte kept",
       {{"steps", {{{"out", multi_line}}}}},
       true,
       multi_line},
      {"exit 0 with errors on standard error",
       {{"steps", {{{"out", "{}"}}, {{"err", "{\"message\":\"ignorado\"}\n"}}}}},
       true,
       "{}"},
      {"exit 0 with nothing printed", Json::object(), true, ""},
      {"exit 2 with one word and CR LF",
       {{"steps", {{{"out", "{\"ok\":true}"}}, {{"err", "quebrou\r\n"}}}}, {"exit", 2}},
       false,
       R"({"message":"quebrou"})"},
      {"exit 1 with blank standard error",
       {{"steps", {{{"err", "  \r\n\t"}}}}, {"exit", 1}},
       false,
       R"({"message":"Falhou por padrão."})"},
      {"error line after progress: type removed, keys sorted",
       {{"steps",
         {{{"err", "conectando...\n"}},
          {{"err",
            "{\"type\":\"erro\",\"message\":\"Sessão expirada.\",\"code\":\"expired\"}\n"}}}},
        {"exit", 3}},
       false,
       R"({"code":"expired","message":"Sessão expirada."})"},
      {"no exit code (killed) counts as failure",
       {{"steps", {{{"out", "{}"}}, {{"err", "morto\n"}}}}, {"signal", SIGKILL}},
       false,
       R"({"message":"morto"})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Installs the script for this case before the run; the returned handle is dropped because
    // only the result is compared.
    importer(c.script);
    auto result = run({"desktop-status", "--json"});
    ASSERT_EQ(result.has_value(), c.ok) << (result ? *result : write_json(result.error().value));
    EXPECT_EQ(result ? *result : write_json(result.error().value), c.expected);
  }
}

TEST_F(CompanionRunnerTest, SecretGoesOnceToStandardInputWhichStaysOpen) {
  // The secret contains one line break and the runner adds one at the end, so the child has two
  // lines to read.
  auto importer = this->importer({{"stdin_lines", 2}, {"stdin_peek_ms", 300}});
  const std::string secret = "linha um\nlinha dois ção";
  ASSERT_TRUE(run({"desktop-login", "--password-stdin"}, secret));
  const Json record = importer.only_run();
  EXPECT_EQ(record["stdin"], secret + "\n");
  EXPECT_EQ(record["stdin_state"], "open");  // nothing more came and it was not closed
  EXPECT_EQ(record["args"], Json({"desktop-login", "--password-stdin"}));
  EXPECT_EQ(record["bridge"], fixture_.helper_path().string());
  // The lines are looked for separately, because a leak of just one of them would not match the
  // whole secret.
  testing::expect_secret_kept_off(record, "linha um");
  testing::expect_secret_kept_off(record, "linha dois");
}

TEST_F(CompanionRunnerTest, WithoutASecretNothingIsWrittenAndInputStaysOpen) {
  auto importer = this->importer({{"stdin_peek_ms", 300}});
  ASSERT_TRUE(run({"desktop-status", "--json"}));
  // Without a secret not even the closing line break may be written.
  EXPECT_EQ(importer.only_run()["stdin"], "");
  EXPECT_EQ(importer.only_run()["stdin_state"], "open");
}

// With no execute bit left, exec fails with EACCES, number 13, even for root. The system's text
// must come through in place of the fallback message.
TEST_F(CompanionRunnerTest, StartFailureCarriesTheRunnersDescription) {
  auto importer = this->importer(Json::object());
  // Proved by size and digest, yet not startable.
  fs::permissions(importer.path(), fs::perms::owner_read | fs::perms::owner_write);
  auto result = run({"desktop-status"});
  ASSERT_FALSE(result);
  EXPECT_EQ(result.error().value, error_json("Permission denied (os error 13)"));
}

TEST_F(CompanionRunnerTest, SecretThatCannotBeWrittenIsReportedUnlessTheCompanionSaysWhy) {
  // The child is gone before the secret arrives: the write fails with the pipe's error.
  importer({{"steps", Json::array()}});
  // That is 1,048,576 bytes against the 65,536 a Linux pipe holds by default. A short secret could
  // fit in the buffer and be written without error though nobody reads it.
  const std::string large(1 << 20, 's');  // larger than a pipe holds
  auto result = run({"desktop-login"}, large);
  ASSERT_FALSE(result);
  // An empty script exits with 0, so this failure comes from the write alone: a clean exit does
  // not hide a secret that was not delivered.
  EXPECT_EQ(result.error().value, error_json("Broken pipe (os error 32)"));

  // One that refuses before reading it and says why is heard instead of the pipe.
  importer(
      {{"steps", {{{"err", "{\"message\":\"Espaço de trabalho inválido.\"}\n"}}}}, {"exit", 2}});
  auto refused = run({"desktop-login"}, large);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().value, error_json("Espaço de trabalho inválido."));

  // Exit 2 with nothing on standard error: the pipe's error is preferred to the fallback message.
  importer({{"exit", 2}});
  auto silent = run({"desktop-login"}, large);
  ASSERT_FALSE(silent);
  EXPECT_EQ(silent.error().value, error_json("Broken pipe (os error 32)"));
}

}  // namespace
}  // namespace qv
