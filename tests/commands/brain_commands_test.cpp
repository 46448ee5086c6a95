#include "commands/brain_commands.h"

#include <gtest/gtest.h>

#include <thread>

#include "commands/brain_texts.h"
#include "commands/companion_app.h"
#include "dispatch/app_state.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using testing::CompanionAppTest;
using testing::error_json;
using namespace std::chrono_literals;

// Expected from provision_brain and update_brain while either of them is still running.
constexpr char kBusy[] = "Já existe uma importação em andamento nesta janela.";
// The limits count characters after trimming, not bytes: 100 times "ã" is 200 bytes in UTF-8 and
// is still accepted.
constexpr char kBadName[] = "O nome desta instalação deve ter entre 3 e 100 caracteres.";
// This is the normalized form the companion must receive; the provision test sends the same origin
// with blanks, capitals and a final slash.
constexpr char kOrigin[] = "https://painel.quorvane.test";

// An answer of provision and update with its members out of order and one unknown member.
const std::string kOperationOut =
    R"({"profile":)" + testing::kBrainProfile +
    R"(,"installedFiles":42,"coreVersion":"2.0.1","root":"/b","command":"provision","x":1})"
    "\n";
// The answer is written from the parsed record, not copied from the output: members come in a
// fixed order, the unknown x is gone, and the two optional members that were not sent appear as
// null.
const std::string kOperationAnswer =
    R"({"command":"provision","root":"/b","coreVersion":"2.0.1","installedFiles":42,)"
    R"("backupDirectory":null,"alreadyCurrent":null,"profile":)" +
    testing::kBrainProfile + "}";

class BrainCommandsTest : public CompanionAppTest {
 protected:
  // Status and update refuse a folder that does not exist, so it has to be there before any test
  // body runs.
  BrainCommandsTest() { fs::create_directories(folder()); }

  fs::path folder() const { return fixture_.root() / "Quorvane" / "quorvane-brain"; }

  // The brain stand-in beside the program, playing this script.
  testing::StandIn brain(const Json& script) {
    testing::StandIn stand_in = fixture_.install("brain");
    stand_in.script(script);
    return stand_in;
  }

  Json provision_args(std::string server, Json credential, std::string path, std::string name) {
    return {
        {"server", server}, {"credential", credential}, {"brainPath", path}, {"deviceName", name}};
  }
  // A valid call, for tests in which the arguments are not the subject.
  Json provision_args() {
    return provision_args(kOrigin, {{"token", "t"}}, folder().string(), "Notebook");
  }
  Json path_args(std::string path) { return {{"brainPath", path}}; }

  // Starts a call without waiting for its answer.
  std::shared_ptr<testing::Recorder> start(const std::string& name, Json args) {
    // The recorder is shared between the call and the test because the answer may arrive long
    // after this function has returned.
    auto recorder = std::make_shared<testing::Recorder>();
    EXPECT_TRUE(dispatcher_.invoke_handler(testing::make_call(name, std::move(args), recorder)));
    return recorder;
  }

  // Polls instead of sleeping for a fixed time, since starting a process takes a varying while.
  // ASSERT_EQ leaves only this function, not the test, so callers wrap it in
  // ASSERT_NO_FATAL_FAILURE. The count must match exactly: a surplus run fails as well.
  static void wait_for_runs(const testing::StandIn& stand_in, std::size_t count) {
    const auto limit = std::chrono::steady_clock::now() + 30s;
    while (stand_in.runs().size() < count && std::chrono::steady_clock::now() < limit)
      std::this_thread::sleep_for(5ms);
    ASSERT_EQ(stand_in.runs().size(), count) << "the companion did not start";
  }
};

TEST_F(BrainCommandsTest, StatusRunsTheCompanionOnTheTrimmedPath) {
  auto brain =
      this->brain({{"stdin_peek_ms", 100},
                   {"steps",
                    {{{"out", R"({"root":"/b","installed":true,"updateAvailable":null,"profile":)" +
                                  testing::kBrainProfile + "}\n"}}}}});
  auto answer = call("brain_status", path_args("  " + folder().string() + " \t"));
  ASSERT_TRUE(answer.ok) << answer.value;
  // The text is compared, not the parsed value, because the order of the members is part of what
  // is checked. The output has no currentVersion and no availableVersion; both must show up as
  // null.
  EXPECT_EQ(answer.text,
            R"({"installed":true,"root":"/b","currentVersion":null,"availableVersion":null,)"
            R"("updateAvailable":null,"profile":)" +
                testing::kBrainProfile + "}");
  const Json record = brain.only_run();
  EXPECT_EQ(record["args"], Json({"status", "--target", folder().string(), "--json"}));
  EXPECT_EQ(record["bridge"], fixture_.helper_path().string());
  // Status has nothing to send, so the companion finds an open standard input without a single
  // byte on it.
  EXPECT_EQ(record["stdin"], "");
  EXPECT_EQ(record["stdin_state"], "open");
}

TEST_F(BrainCommandsTest, UpdateRunsTheCompanionAndReleasesTheFlag) {
  auto brain = this->brain({{"steps", {{{"out", kOperationOut}}}}});
  auto answer = call("update_brain", path_args(folder().string() + " "));
  ASSERT_TRUE(answer.ok) << answer.value;
  EXPECT_EQ(answer.text, kOperationAnswer);
  EXPECT_EQ(brain.only_run()["args"], Json({"update", "--target", folder().string(), "--json"}));
  EXPECT_EQ(brain.only_run()["stdin"], "");
  // Read right after the answer: the flag has to be free by then, or a caller that goes straight
  // on to the next operation would be told that one is still running.
  EXPECT_FALSE(app().state->brain_flag.load());
}

TEST_F(BrainCommandsTest, ProvisionSendsTheCredentialAsOneSortedLineOnStandardInput) {
  struct Case {
    const char* name;
    Json credential;
    std::string line;
  };
  // In the first case z and y are given out of order inside b, and b stands before a; both levels
  // come out sorted. The line break within the secret is written as the two characters \n, which
  // leaves the final line feed as the only real one. Null is a credential like any other here and
  // is sent as the word null.
  const Case cases[] = {
      {"members sorted at every level, escapes kept on one line",
       Json::parse(R"({"b":{"z":1,"y":[true,null]},"a":"se\ncreta ção"})"),
       "{\"a\":\"se\\ncreta ção\",\"b\":{\"y\":[true,null],\"z\":1}}\n"},
      {"null", nullptr, "null\n"},
      {"a text", "segredo", "\"segredo\"\n"},
      {"a number", 12.5, "12.5\n"},
  };
  auto brain = this->brain({{"stdin_lines", 1}, {"steps", {{{"out", kOperationOut}}}}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    brain.clear_runs();
    // The server loses its blanks and its final slash and its host is lower-cased, which gives
    // kOrigin. The no-break space before the name shows that trimming covers more than ASCII
    // blanks.
    auto answer =
        call("provision_brain", provision_args(" https://Painel.Quorvane.test/ ", c.credential,
                                               folder().string(), "\u00a0 Notebook da Ana \n"));
    ASSERT_TRUE(answer.ok) << answer.value;
    EXPECT_EQ(answer.text, kOperationAnswer);
    const Json record = brain.only_run();
    // The command line says only that a credential will come on standard input; its value must not
    // appear here, where other processes could read it.
    EXPECT_EQ(record["args"],
              Json({"provision", "--target", folder().string(), "--server", kOrigin,
                    "--device-name", "Notebook da Ana", "--credential-stdin", "--json"}));
    EXPECT_EQ(record["stdin"], c.line);
  }
  testing::expect_secret_kept_off(brain.only_run(), "segredo");
  EXPECT_FALSE(app().state->brain_flag.load());
}

TEST_F(BrainCommandsTest, ProvisionChecksInOrder) {
  testing::write_file(fixture_.root() / "arquivo", "x");
  const std::string good = folder().string();
  // Each "ã" takes two bytes, so a limit applied to bytes would already refuse this text at its
  // 51st letter.
  std::string accented_100;
  for (int i = 0; i < 100; ++i) accented_100 += "ã";
  struct Case {
    const char* name;
    Json args;
    const char* message;  // null: accepted
    // Used for accepted cases only. The last case points into accented_100, which therefore must
    // not change or go away while the cases are in use.
    const char* device_name = nullptr;
  };
  const Case cases[] = {
      {"bad server wins over every other check",
       provision_args("http://painel.test", nullptr, "", "x"),
       "Use somente a origem HTTPS do painel, sem caminho, usuário, query ou fragmento."},
      {"bad path wins over a bad name", provision_args(kOrigin, nullptr, "relativa", "x"),
       "Escolha uma pasta absoluta para o Brain; a raiz do disco não é permitida."},
      {"a path that names a file",
       provision_args(kOrigin, nullptr, (fixture_.root() / "arquivo").string(), "Notebook"),
       testing::kBrainNotDirectory},
      {"a name of two letters", provision_args(kOrigin, nullptr, good, "  ab  "), kBadName},
      {"a blank name", provision_args(kOrigin, nullptr, good, " \t "), kBadName},
      {"a name of 101 accented letters", provision_args(kOrigin, nullptr, good, accented_100 + "é"),
       kBadName},
      {"a bad name wins over a credential that cannot be written",
       provision_args(kOrigin, std::string("\xff"), good, "ab"), kBadName},
      {"a credential that cannot be written",
       provision_args(kOrigin, std::string("\xff"), good, "Notebook"),
       "Credencial do Brain inválida."},
      {"a folder not made yet", provision_args(kOrigin, nullptr, good + "/novo", "Notebook"),
       nullptr, "Notebook"},
      {"a name of three letters with blanks", provision_args(kOrigin, nullptr, good, "  abc "),
       nullptr, "abc"},
      {"a name of 100 accented letters", provision_args(kOrigin, nullptr, good, accented_100),
       nullptr, accented_100.c_str()},
  };
  // Only accepted cases reach this script; it reads the credential line before it answers, so that
  // the write does not meet a closed pipe.
  auto brain = this->brain({{"stdin_lines", 1}, {"steps", {{{"out", kOperationOut}}}}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    brain.clear_runs();
    auto answer = call("provision_brain", c.args);
    if (c.message != nullptr) {
      EXPECT_FALSE(answer.ok);
      EXPECT_EQ(answer.value, error_json(c.message));
      EXPECT_TRUE(brain.runs().empty()) << "a refused call started the companion";
    } else {
      ASSERT_TRUE(answer.ok) << answer.value;
      // Index 6 is the value after --device-name: provision, --target, folder, --server, origin
      // and --device-name take 0 to 5.
      EXPECT_EQ(brain.only_run()["args"][6], c.device_name);
    }
    // The flag is taken before the checks, so each early return from a refused call has to give it
    // back too.
    EXPECT_FALSE(app().state->brain_flag.load()) << "the flag was not released";
  }
  // One accepted case names this folder; the command passes the path on and leaves making it to
  // the companion.
  EXPECT_FALSE(fs::exists(folder() / "novo")) << "the command made the folder itself";
}

TEST_F(BrainCommandsTest, PathsThatMustExist) {
  auto brain = this->brain({{"steps", {{{"out", kOperationOut}}}}});
  // Unlike provision, these two work on an installation that is already there, so a missing folder
  // is refused.
  for (const char* command : {"brain_status", "update_brain"}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(call(command, path_args((folder() / "falta").string())).value,
              error_json(testing::kBrainNotDirectory));
    EXPECT_EQ(
        call(command, path_args("/")).value,
        error_json("Escolha uma pasta absoluta para o Brain; a raiz do disco não é permitida."));
  }
  EXPECT_TRUE(brain.runs().empty());
  EXPECT_FALSE(app().state->brain_flag.load());

  // The path is refused before the companion is looked for.
  fs::remove(brain.path());
  EXPECT_EQ(call("brain_status", path_args((folder() / "falta").string())).value,
            error_json(testing::kBrainNotDirectory));
}

TEST_F(BrainCommandsTest, CompanionFailuresAndInvalidOutputs) {
  struct Case {
    const char* name;
    const char* command;
    Json script;
    std::string answer;
  };
  const Json provision = provision_args();
  // When the companion succeeds but its output is no valid record, the message depends on the
  // command. When it fails, an error line in JSON supplies message and code, without its type;
  // plain text on standard error is trimmed and becomes the message; with neither, a default for
  // the command is used. Death by a signal counts as a failure like a non-zero exit. The negative
  // count is in the array form, where installedFiles is the fourth element.
  const Case cases[] = {
      {"status: a progress line before the document",
       "brain_status",
       {{"steps",
         {{{"out", "verificando...\n"}}, {{"out", R"({"installed":false,"root":"/b"})"}}}}},
       R"({"message":"O instalador retornou um status do Brain inválido."})"},
      {"status: the companion's error line",
       "brain_status",
       {{"steps",
         {{{"err", R"({"type":"error","message":"Pasta bloqueada.","code":"locked"})"
                   "\n"}}}},
        {"exit", 2}},
       R"({"code":"locked","message":"Pasta bloqueada."})"},
      {"status: failure without words",
       "brain_status",
       {{"exit", 1}},
       R"({"message":"Não foi possível verificar o Brain local."})"},
      {"provision: a status is no confirmation",
       "provision_brain",
       {{"stdin_lines", 1}, {"steps", {{{"out", R"({"installed":true,"root":"/b"})"}}}}},
       R"({"message":"O instalador retornou uma confirmação do Brain inválida."})"},
      {"provision: failure without words",
       "provision_brain",
       {{"stdin_lines", 1}, {"exit", 1}},
       R"({"message":"Não foi possível configurar o Brain automaticamente."})"},
      {"update: a negative count",
       "update_brain",
       {{"steps",
         {{{"out", R"(["update","/b","2",-1,null,null,)" + testing::kBrainProfile + "]"}}}}},
       R"({"message":"O instalador retornou uma atualização do Brain inválida."})"},
      {"update: standard error as plain text",
       "update_brain",
       {{"steps", {{{"err", "  falhou ao copiar  \n"}}}}, {"exit", 3}},
       R"({"message":"falhou ao copiar"})"},
      {"update: failure without words",
       "update_brain",
       {{"signal", 9}},
       R"({"message":"Não foi possível atualizar o Brain."})"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The script is set before the call because the companion plays it as soon as it starts. The
    // returned handle is not needed, as only the answer is checked.
    brain(c.script);
    const std::string command = c.command;
    auto answer =
        call(command, command == "provision_brain" ? provision : path_args(folder().string()));
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.text, c.answer);
    EXPECT_FALSE(app().state->brain_flag.load());
  }
}

TEST_F(BrainCommandsTest, AMissingCompanionIsReportedAsRequired) {
  for (const auto& [command, args] : {std::pair{"brain_status", path_args(folder().string())},
                                      std::pair{"provision_brain", provision_args()},
                                      std::pair{"update_brain", path_args(folder().string())}}) {
    SCOPED_TRACE(command);
    auto answer = call(command, args);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.value["code"], "companion_required");
    EXPECT_EQ(answer.value["details"]["companion"], "brain");
    EXPECT_EQ(answer.value["details"]["downloadBytes"], 22988271);
    EXPECT_FALSE(app().state->brain_flag.load());
  }
}

TEST_F(BrainCommandsTest, ProvisionAndUpdateShareOneFlagThatImportAndStatusLeaveAlone) {
  const auto release = fixture_.root() / "solta";
  auto brain =
      this->brain({{"steps", {{{"wait_for_file", release.string()}}, {{"out", kOperationOut}}}}});
  auto update = start("update_brain", path_args(folder().string()));
  // The refusals below mean something only once the update holds the flag, and a recorded run
  // proves that it has got that far.
  ASSERT_NO_FATAL_FAILURE(wait_for_runs(brain, 1));

  // Refused at once, before their input is looked at.
  for (const auto& [command, args] :
       {std::pair{"provision_brain", provision_args("http://x", nullptr, "", "")},
        std::pair{"provision_brain", provision_args()},
        std::pair{"update_brain", path_args("relativa")}}) {
    SCOPED_TRACE(command);
    // Two of these calls carry bad input and must still get the busy text, not the message about
    // their server or path.
    EXPECT_EQ(call(command, args).value, error_json(kBusy));
  }
  EXPECT_EQ(brain.runs().size(), 1u);

  // Status takes no flag: it starts beside the update.
  auto status = start("brain_status", path_args(folder().string()));
  ASSERT_NO_FATAL_FAILURE(wait_for_runs(brain, 2));

  // The import has its own flag.
  testing::write_file(fixture_.root() / "notas.md", "# notas\n");
  importer({{"steps", {{{"out", "{\"type\":\"ok\"}\n"}}}}});
  auto imported = call("import_references", {{"inputPath", (fixture_.root() / "notas.md").string()},
                                             {"outputPath", folder().string()},
                                             {"accountSelector", "conta"},
                                             {"onEvent", testing::kChannel}});
  EXPECT_TRUE(imported.ok) << imported.value;
  // The import has finished by now. If it had released the Brain flag or ended the waiting
  // companion, this line or the next would show it.
  EXPECT_EQ(update->answers(), 0) << "the update was disturbed";
  EXPECT_TRUE(app().state->brain_flag.load());

  // Both the update and the status run wait for this one file, so both go on from here.
  testing::write_file(release, "");
  auto updated = update->wait();
  ASSERT_TRUE(updated.has_value());
  EXPECT_EQ(updated->text, kOperationAnswer);
  auto status_answer = status->wait();
  ASSERT_TRUE(status_answer.has_value());
  // Status was given the same script and so receives an operation result, which has no installed
  // member. The refusal is expected and shows that the run came to its end beside the update.
  EXPECT_EQ(status_answer->value, error_json("O instalador retornou um status do Brain inválido."));

  // Once the update has answered, the next Brain operation proceeds, also while an import holds
  // its own flag.
  auto import_running = BusyGuard::take(app().state->import_flag);
  ASSERT_TRUE(import_running);
  // It reads its credential before it answers: one that ended first would break the pipe.
  brain.script({{"stdin_lines", 1}, {"steps", {{{"out", kOperationOut}}}}});
  auto provisioned = call("provision_brain", provision_args());
  EXPECT_TRUE(provisioned.ok) << provisioned.value;
  EXPECT_EQ(brain.runs().size(), 3u);
  EXPECT_FALSE(app().state->brain_flag.load());
}

}  // namespace
}  // namespace qv
