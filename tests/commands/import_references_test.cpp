/*
 * Sends import_references through the dispatcher with a scripted importer behind it, and checks
 * three things: which arguments are accepted and how they become a command line, that a second
 * import is refused while one runs, and how a failed run is reported. The command first claims
 * import_flag in the shared app state, then checks input, output and account in that order, and
 * only then starts the child. The flag must be free again by the time the answer arrives, whether
 * the import was refused, failed or succeeded.
 */
#include "commands/import_references.h"

#include <gtest/gtest.h>

#include <thread>

#include "commands/companion_app.h"
#include "common/text.h"
#include "dispatch/app_state.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using testing::CompanionAppTest;
using testing::error_json;
using testing::kChannel;
using namespace std::chrono_literals;

constexpr char kBusy[] = "Já existe uma importação em andamento nesta janela.";
constexpr char kNotMarkdown[] = "Selecione um arquivo Markdown existente.";
constexpr char kNoFolder[] = "Selecione uma pasta de destino existente.";
constexpr char kBadAccount[] = "Conta inválida.";

class ImportReferencesTest : public CompanionAppTest {
 protected:
  // Creates one valid input file and one valid output folder, so that a case can spoil a single
  // argument and leave the rest good.
  ImportReferencesTest() {
    testing::write_file(files() / "notas.md", "# notas\n");
    fs::create_directories(out());
  }
  fs::path files() const { return fixture_.root() / "arquivos"; }
  fs::path out() const { return fixture_.root() / "saida"; }
  Json import_args(std::string input, std::string output, std::string account) {
    return {{"inputPath", input},
            {"outputPath", output},
            {"accountSelector", account},
            {"onEvent", kChannel}};
  }
};

TEST_F(ImportReferencesTest, ChecksAndTheCommandLine) {
  const std::string md = (files() / "notas.md").string();
  const std::string dir = out().string();
  for (const char* name : {"upper.MD", "mixed.Md", "dois..md"})
    testing::write_file(files() / name, "x");
  // For std::filesystem a name that is only ".md" has a stem and no extension, so this file exists
  // and is still refused.
  testing::write_file(files() / ".md", "x");
  testing::write_file(files() / "notas.md.txt", "x");
  fs::create_directories(files() / "pasta.md");
  fs::create_symlink(files() / "notas.md", files() / "link.md");
  fs::create_symlink(out(), fixture_.root() / "link-saida");
  // Each é is two bytes in UTF-8, so this account has 100 characters and 200 bytes, as many bytes
  // as the longest ASCII account accepted below.
  std::string two_byte_200;
  for (int i = 0; i < 100; ++i) two_byte_200 += "é";

  struct Case {
    const char* name;
    std::string input;
    std::string output;
    std::string account;
    const char* message;  // null: accepted
  };
  // Where several arguments are wrong the first check decides: "input checked before output"
  // spoils all three and expects the Markdown message. The account is measured after trimming, so
  // " \t " counts as blank, while a line break inside it is refused.
  const Case cases[] = {
      {"plain", md, dir, "conta-1", nullptr},
      {"extension in upper case", (files() / "upper.MD").string(), dir, "c", nullptr},
      {"extension in mixed case", (files() / "mixed.Md").string(), dir, "c", nullptr},
      {"a name with two dots", (files() / "dois..md").string(), dir, "c", nullptr},
      {"a link to a file", (files() / "link.md").string(), dir, "c", nullptr},
      {"a link to a folder", md, (fixture_.root() / "link-saida").string(), "c", nullptr},
      {"spaces around the paths and account", "  " + md + " ", "\t" + dir + "  ", "  c  ", nullptr},
      {"account of 200 bytes", md, dir, std::string(200, 'a'), nullptr},
      {"account of 100 two-byte characters", md, dir, two_byte_200, nullptr},
      {"a name that is only the extension", (files() / ".md").string(), dir, "c", kNotMarkdown},
      {"a folder named like a file", (files() / "pasta.md").string(), dir, "c", kNotMarkdown},
      {"another extension after md", (files() / "notas.md.txt").string(), dir, "c", kNotMarkdown},
      {"no such file", (files() / "falta.md").string(), dir, "c", kNotMarkdown},
      {"input checked before output", (files() / "falta.md").string(), "/nao/existe", "",
       kNotMarkdown},
      {"output that is a file", md, md, "c", kNoFolder},
      {"output missing", md, (fixture_.root() / "nada").string(), "c", kNoFolder},
      {"account of 201 bytes", md, dir, std::string(201, 'a'), kBadAccount},
      {"account with a line break", md, dir, "con\nta", kBadAccount},
      {"account with a carriage return", md, dir, "con\rta", kBadAccount},
      {"blank account", md, dir, " \t ", kBadAccount},
  };
  auto importer =
      this->importer({{"stdin_peek_ms", 50}, {"steps", {{{"out", "{\"type\":\"ok\"}\n"}}}}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One importer serves all cases, so its earlier runs are cleared; only_run and the check for
    // no runs then speak of this case alone.
    importer.clear_runs();
    auto answer = call("import_references", import_args(c.input, c.output, c.account));
    if (c.message != nullptr) {
      EXPECT_FALSE(answer.ok);
      EXPECT_EQ(answer.value, error_json(c.message));
      EXPECT_TRUE(importer.runs().empty());
    } else {
      ASSERT_TRUE(answer.ok) << answer.value;
      EXPECT_EQ(answer.value, Json(nullptr));
      const Json record = importer.only_run();
      // The paths are passed on trimmed but not resolved: for the link case the command line names
      // link.md, not notas.md.
      EXPECT_EQ(record["args"],
                Json({"import", "--input", std::string(trim_white_space(c.input)), "--output",
                      std::string(trim_white_space(c.output)), "--account",
                      std::string(trim_white_space(c.account)), "--json"}));
      EXPECT_EQ(record["stdin"], "");
      EXPECT_EQ(record["stdin_state"], "open");
    }
    // Checked after refusals and successes alike. A flag left set would turn every later case into
    // the busy message.
    EXPECT_FALSE(app().state->import_flag.load()) << "the flag was not released";
  }
}

TEST_F(ImportReferencesTest, OneImportAtATime) {
  // The script waits for this file between its two events, so the first import keeps running until
  // the test creates it.
  const auto release = fixture_.root() / "solta";
  auto importer = this->importer({{"steps",
                                   {{{"out", "{\"type\":\"inicio\"}\n"}},
                                    {{"wait_for_file", release.string()}},
                                    {{"out", "{\"type\":\"fim\"}\n"}}}}});
  const Json good = import_args((files() / "notas.md").string(), out().string(), "conta");

  // Invoked by hand because call() waits for the answer, which cannot come before the release file
  // is written.
  auto first = std::make_shared<testing::Recorder>();
  ASSERT_TRUE(dispatcher_.invoke_handler(testing::make_call("import_references", good, first)));
  // A recorded run shows that the child has started and the first import therefore holds the flag.
  // Without this wait the second call could be made too early; 30 seconds bounds it.
  const auto limit = std::chrono::steady_clock::now() + 30s;
  while (importer.runs().empty() && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(5ms);
  ASSERT_EQ(importer.runs().size(), 1u) << "the first import never started";

  // Refused at once, before its paths are looked at.
  auto second = call("import_references", import_args("/nao/existe.md", "/nada", ""));
  EXPECT_FALSE(second.ok);
  EXPECT_EQ(second.value, error_json(kBusy));
  EXPECT_EQ(first->answers(), 0) << "the first import was disturbed";

  testing::write_file(release, "");
  auto first_answer = first->wait();
  ASSERT_TRUE(first_answer && first_answer->ok);
  EXPECT_EQ(first->events(), (std::vector<Json>{{{"type", "inicio"}}, {{"type", "fim"}}}));

  // Sent right after the first answer, so the flag has to be released before that answer goes out,
  // or this call could be refused as busy. The final count of two shows that the refused import
  // started no child.
  auto third = call("import_references", good);
  EXPECT_TRUE(third.ok) << third.value;
  EXPECT_EQ(importer.runs().size(), 2u);
}

TEST_F(ImportReferencesTest, RunsBesideABrainOperationAndReportsFailures) {
  // The guard stays alive to the end of the test, so the import must not depend on brain_flag, nor
  // clear it when it releases its own flag.
  auto brain = BusyGuard::take(app().state->brain_flag);  // a Brain operation is running
  ASSERT_TRUE(brain);
  // Exit 1 with nothing on standard error leaves no reason to pass on, so the command's own
  // fallback message is expected.
  importer({{"exit", 1}});
  auto failed = call("import_references",
                     import_args((files() / "notas.md").string(), out().string(), "conta"));
  EXPECT_FALSE(failed.ok);
  EXPECT_EQ(failed.value, error_json("A importação não foi concluída."));
  EXPECT_FALSE(app().state->import_flag.load());
  EXPECT_TRUE(app().state->brain_flag.load());
}

}  // namespace
}  // namespace qv
