// chat_folder_scan and chat_folder_read: the path check, limits, records and the dispatcher.

#include "commands/chat_folder_commands.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "dispatch/dispatcher.h"
#include "folder_context/temp_tree.h"
#include "folder_context/tiny_pdf.h"
#include "support/recording_call.h"
#include "support/test_app.h"

namespace qv {
namespace {

using testing::TempTree;

// Each row gives check_context_folder one raw string and states either the canonical path or the
// exact refusal it must produce. The refusals are user-facing texts, so a change of wording fails
// here too.
TEST(CheckContextFolder, RefusesWithTheFixedTexts) {
  TempTree tree;
  const auto file = tree.write("nota.txt", "x");
  // The link sits inside the root and points back at it, which makes the order of resolution
  // visible. For root/./atalho/.. the link must be followed first and the step up taken after it,
  // giving the folder above the root. Tidying the dots as plain text would give the root itself.
  const auto link = tree.link("atalho", tree.root());
  struct Case {
    const char* name;
    std::string path;
    std::string expected;  // the canonical path, or the refusal
    bool ok;
  };
  // Blank means more than ASCII spaces: \xE2\x80\x83 is the UTF-8 form of U+2003, an em space. The
  // NUL row builds its tail with an explicit length of 3, because a plain literal would end at the
  // NUL. The check has to judge the whole string; cut at the NUL, it would be the existing root
  // and would pass.
  const Case cases[] = {
      {"empty", "", "Escolha uma pasta para incluir no contexto.", false},
      {"only white space, Unicode included", " \t\n\xE2\x80\x83",
       "Escolha uma pasta para incluir no contexto.", false},
      {"relative", "pasta", "Escolha uma pasta pelo caminho completo.", false},
      {"relative with dot", "./pasta", "Escolha uma pasta pelo caminho completo.", false},
      {"drive-letter form is not absolute here", "C:\\pasta",
       "Escolha uma pasta pelo caminho completo.", false},
      {"missing", (tree.root() / "sumiu").string(),
       "A pasta escolhida não existe ou não pode ser acessada.", false},
      {"an embedded NUL does not cut the path short", tree.root().string() + std::string("\0/x", 3),
       "A pasta escolhida não existe ou não pode ser acessada.", false},
      {"a file", file.string(), "O caminho escolhido não é uma pasta.", false},
      {"spaces around are trimmed", "  " + tree.root().string() + " \n", tree.root().string(),
       true},
      {"dots and links are resolved", (tree.root() / "." / "atalho" / "..").string(),
       tree.outside().string(), true},
      {"a link to the folder gives the folder", link.string(), tree.root().string(), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto checked = check_context_folder(c.path);
    // A mismatch has to end the test here, because the next line reads either the path or the
    // error according to c.ok, and only one of them exists.
    ASSERT_EQ(checked.has_value(), c.ok);
    EXPECT_EQ(c.ok ? checked->string() : checked.error(), c.expected);
  }
}

TEST(FolderReadLimits, DefaultsAreAlsoCeilings) {
  struct Case {
    const char* name;
    std::optional<std::uint64_t> files, total, per_file;
    FolderLimits expected;
  };
  // Zero is raised to 1 instead of meaning "no limit" or "nothing". UINT64_MAX must come down to
  // 100'000 without wrapping on the way, and 99'999, one below its ceiling, passes unchanged. Each
  // limit is clamped on its own.
  const Case cases[] = {
      {"none given", {}, {}, {}, {50, 200'000, 100'000}},
      {"zero becomes one", 0, 0, 0, {1, 1, 1}},
      {"above the ceiling", 500, 10'000'000, UINT64_MAX, {50, 200'000, 100'000}},
      {"below the ceiling", 7, 1000, 99'999, {7, 1000, 99'999}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(folder_read_limits(c.files, c.total, c.per_file), c.expected);
  }
}

TEST(FolderRecords, WrittenCompactlyInDeclaredOrder) {
  FolderContextResult result;
  result.text = "--- arquivo: a.md ---\n\"olá\"\n";
  result.summary.included_files = 2;
  result.summary.included_characters = 120;
  result.summary.skipped_total = 1;
  result.summary.skipped = {{SkipReason::SemTexto, 1}};
  result.summary.limits = DEFAULT_FOLDER_LIMITS;
  // The comparison is on text, so key order, the lack of spaces and the unescaped accents in
  // labels all count. A counter left at zero, such as truncatedFiles, is still written.
  const std::string summary =
      R"({"includedFiles":2,"includedCharacters":120,"truncatedFiles":0,"skippedTotal":1,)"
      R"("skipped":[{"reason":"sem_texto","label":"sem texto legível","count":1}],)"
      R"("limitFiles":50,"limitTotalCharacters":200000,"limitFileCharacters":100000})";
  EXPECT_EQ(folder_summary_to_json(result.summary), summary);
  // The summary appears under preview exactly as it is written alone. Inside the raw literal, \n
  // and \" are JSON escapes of two characters each, while result.text holds a real line break and
  // real quotes.
  EXPECT_EQ(folder_read_result_to_json(result),
            R"({"text":"--- arquivo: a.md ---\n\"olá\"\n","preview":)" + summary + "}");

  FolderContextSummary several;
  several.truncated_files = 1;
  several.skipped_total = 8;
  several.skipped = {{SkipReason::TipoNaoSuportado, 5}, {SkipReason::PdfIlegivel, 3}};
  several.limits = {1, 2, 3};
  // The j delimiter is needed because a label ends in "PDF)" followed by a quote, and that pair of
  // characters would close a plain raw string early.
  EXPECT_EQ(folder_summary_to_json(several),
            R"({"includedFiles":0,"includedCharacters":0,"truncatedFiles":1,"skippedTotal":8,)"
            R"j("skipped":[{"reason":"tipo_nao_suportado",)j"
            R"j("label":"tipo não suportado (só .txt, .md, .csv e PDF)","count":5},)j"
            R"j({"reason":"pdf_ilegivel","label":"PDF ilegível ou corrompido","count":3}],)j"
            R"j("limitFiles":1,"limitTotalCharacters":2,"limitFileCharacters":3})j");
  // With nothing skipped the key stays and holds an empty array, so a reader of the record can
  // loop over it without testing for its presence.
  several.skipped.clear();
  several.skipped_total = 0;
  EXPECT_NE(folder_summary_to_json(several).find(R"("skippedTotal":0,"skipped":[],"limitFiles")"),
            std::string::npos);
}

TEST(FolderTask, AFailedTaskAnswersTheInterruptedText) {
  TaskRuntime tasks;
  // The exception thrown inside the task must come back as an error value, with its what() text
  // appended to the fixed prefix, and must not escape to the caller.
  const auto failed =
      run_folder_task(tasks, []() -> int { throw std::runtime_error("sem memória"); });
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error().message(), "A leitura da pasta foi interrompida: sem memória");
  // The same runtime is used again on purpose: a task that threw must not keep the next one from
  // returning its result.
  const auto fine = run_folder_task(tasks, [] { return 7; });
  ASSERT_TRUE(fine.has_value());
  EXPECT_EQ(*fine, 7);
}

// Through the real dispatcher with the folder commands connected.
class ChatFolderCommands : public ::testing::Test {
 protected:
  ChatFolderCommands() : dispatcher_(services_.app()) { connect_chat_folder_commands(dispatcher_); }

  // Sends one command and blocks until it is answered. Refused arguments also count as handled, so
  // invoke_handler must return true even for them. If no answer comes, the failure is recorded and
  // a default Answer is returned, which spares the caller from reading an empty optional.
  testing::Answer call(const std::string& name, Json args) {
    auto recorder = std::make_shared<testing::Recorder>();
    EXPECT_TRUE(dispatcher_.invoke_handler(testing::make_call(name, std::move(args), recorder)));
    auto answer = recorder->wait();
    EXPECT_TRUE(answer.has_value()) << name << " did not answer";
    EXPECT_EQ(recorder->answers(), 1);
    return answer.value_or(testing::Answer{});
  }

  // Declaration order matters here: dispatcher_ is built from the app that services_ owns, so
  // services_ has to be constructed first and destroyed later.
  testing::TestApp services_;
  Dispatcher dispatcher_;
  TempTree tree_;
};

TEST_F(ChatFolderCommands, ScanAndReadOfTheSameFolderAgree) {
  tree_.write("a.md", "primeiro");
  tree_.write("sub/b.txt", "segundo");
  tree_.write("vazio.txt", "  ");
  tree_.write("foto.jpg", "jpg");
  // The surrounding spaces show that both commands trim the path before using it.
  const std::string path = "  " + tree_.root().string() + "  ";

  const auto scan = call("chat_folder_scan", {{"path", path}});
  ASSERT_TRUE(scan.ok) << scan.value;
  // The 66 characters include the header lines and line breaks, not just file contents. For a.md
  // that is 21 + 1 + 8 + 1 = 31, and for sub/b.txt it is 26 + 1 + 7 + 1 = 35. The file of two
  // spaces counts as having no legible text, and the .jpg is refused by type.
  const Json expected_summary = {
      {"includedFiles", 2},
      {"includedCharacters", 66},
      {"truncatedFiles", 0},
      {"skippedTotal", 2},
      {"skipped",
       {{{"reason", "sem_texto"}, {"label", "sem texto legível"}, {"count", 1}},
        {{"reason", "tipo_nao_suportado"},
         {"label", "tipo não suportado (só .txt, .md, .csv e PDF)"},
         {"count", 1}}}},
      {"limitFiles", 50},
      {"limitTotalCharacters", 200000},
      {"limitFileCharacters", 100000}};
  EXPECT_EQ(scan.value, expected_summary);

  // A null maxFiles acts like one left out, so the default of 50 still shows in the preview and
  // the whole summary equals the scan's.
  const auto read = call("chat_folder_read", {{"path", path}, {"maxFiles", nullptr}});
  ASSERT_TRUE(read.ok) << read.value;
  EXPECT_EQ(read.value["preview"], expected_summary);
  EXPECT_EQ(read.value["text"],
            "--- arquivo: a.md ---\nprimeiro\n--- arquivo: sub/b.txt ---\nsegundo\n");
}

TEST_F(ChatFolderCommands, ReadClampsTheLimits) {
  tree_.write("a.txt", "um");
  tree_.write("b.txt", "dois");
  const auto root = tree_.root().string();
  // Zero becomes 1, so the read takes a.txt and leaves b.txt out.
  const auto one = call("chat_folder_read", {{"path", root}, {"maxFiles", 0}});
  ASSERT_TRUE(one.ok) << one.value;
  EXPECT_EQ(one.value["preview"]["limitFiles"], 1);
  EXPECT_EQ(one.value["preview"]["includedFiles"], 1);
  EXPECT_EQ(one.value["text"], "--- arquivo: a.txt ---\num\n");

  // Each limit behaves differently here: 500 files comes down to 50, while 1000 and 3 are kept.
  // With three characters per file "um" fits whole and "dois" is cut to "doi", hence a single
  // truncated file. The cut applies to contents, not to the header line.
  const auto wide = call(
      "chat_folder_read",
      {{"path", root}, {"maxFiles", 500}, {"maxTotalCharacters", 1000}, {"maxFileCharacters", 3}});
  ASSERT_TRUE(wide.ok) << wide.value;
  EXPECT_EQ(wide.value["preview"]["limitFiles"], 50);
  EXPECT_EQ(wide.value["preview"]["limitTotalCharacters"], 1000);
  EXPECT_EQ(wide.value["preview"]["limitFileCharacters"], 3);
  EXPECT_EQ(wide.value["preview"]["truncatedFiles"], 1);
  EXPECT_EQ(wide.value["text"], "--- arquivo: a.txt ---\num\n--- arquivo: b.txt ---\ndoi\n");
}

TEST_F(ChatFolderCommands, EmptyFolderAnswersZeros) {
  const auto read = call("chat_folder_read", {{"path", tree_.root().string()}});
  ASSERT_TRUE(read.ok) << read.value;
  EXPECT_EQ(read.value["text"], "");
  EXPECT_EQ(read.value["preview"]["includedFiles"], 0);
  EXPECT_EQ(read.value["preview"]["skippedTotal"], 0);
  EXPECT_EQ(read.value["preview"]["skipped"], Json::array());
}

TEST_F(ChatFolderCommands, CallsRunSideBySide) {
  // No busy flag: reads and scans of one folder run at once, PDFs included, and agree.
  for (int i = 0; i < 6; ++i) {
    tree_.write(fmt::format("doc{}.pdf", i),
                testing::make_text_pdf({fmt::format("documento {}", i), "linha dois"}));
    tree_.write(fmt::format("nota{}.md", i), fmt::format("nota {}", i));
  }
  // This file has the PDF signature but no usable body, so it is the one skipped entry beside the
  // 12 included files, six PDFs and six notes.
  tree_.write("quebrado.pdf", "%PDF-1.4\nquebrado");
  const Json args = {{"path", tree_.root().string()}};
  std::vector<std::shared_ptr<testing::Recorder>> recorders;
  for (int i = 0; i < 8; ++i) {
    recorders.push_back(std::make_shared<testing::Recorder>());
    // All eight calls are started before the first wait, otherwise they would run one after
    // another and the test would prove nothing about overlap. Even indexes read and odd ones scan.
    ASSERT_TRUE(dispatcher_.invoke_handler(testing::make_call(
        i % 2 ? "chat_folder_scan" : "chat_folder_read", args, recorders.back())));
  }
  std::optional<Json> first_summary;
  for (int i = 0; i < 8; ++i) {
    SCOPED_TRACE(i);
    const auto answer = recorders[i]->wait();
    ASSERT_TRUE(answer && answer->ok);
    // A scan answers with the summary itself, while a read carries it under preview. Unwrapping it
    // lets every answer be compared with the first.
    const Json summary = i % 2 ? answer->value : answer->value["preview"];
    EXPECT_EQ(summary["includedFiles"], 12);
    EXPECT_EQ(summary["skippedTotal"], 1);
    if (!first_summary) first_summary = summary;
    EXPECT_EQ(summary, *first_summary);
  }
}

TEST_F(ChatFolderCommands, RefusalsAndArgumentErrors) {
  const auto file = tree_.write("nota.txt", "x").string();
  struct Case {
    const char* name;
    const char* command;
    Json args;
    Json rejection;
  };
  // The two kinds of failure differ in shape: a refused folder is an object with a message, a bad
  // argument is a bare string. The rows with a bad limit pass a file as the path, which would be
  // refused as well, so they also show that arguments are decoded before the path is checked.
  const Case cases[] = {
      {"relative path",
       "chat_folder_scan",
       {{"path", "pasta"}},
       {{"message", "Escolha uma pasta pelo caminho completo."}}},
      {"a file",
       "chat_folder_read",
       {{"path", file}},
       {{"message", "O caminho escolhido não é uma pasta."}}},
      {"blank",
       "chat_folder_read",
       {{"path", "   "}},
       {{"message", "Escolha uma pasta para incluir no contexto."}}},
      {"negative limit",
       "chat_folder_read",
       {{"path", file}, {"maxFiles", -1}},
       "invalid args `maxFiles` for command `chat_folder_read`: invalid value: integer `-1`, "
       "expected u64"},
      {"limit as a string",
       "chat_folder_read",
       {{"path", file}, {"maxTotalCharacters", "10"}},
       "invalid args `maxTotalCharacters` for command `chat_folder_read`: invalid type: string "
       "\"10\", expected u64"},
      {"path missing", "chat_folder_scan", Json::object(),
       "invalid args `path` for command `chat_folder_scan`: command chat_folder_scan missing "
       "required key path"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto answer = call(c.command, c.args);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.value, c.rejection);
  }
}

}  // namespace
}  // namespace qv
