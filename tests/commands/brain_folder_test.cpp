/*
 * Checks the rules for Brain paths and the prepare_brain_directory command, on real folders, files
 * and links inside a temporary directory. check_brain_path gives back the trimmed text or a
 * refusal, and its flag decides whether the folder must already exist. The command takes a chosen
 * base, or Quorvane inside the Documents folder when none is given, and makes the Brain folder
 * there. The fixture points documents_dir at the temporary directory before a call, and the tests
 * change that setting to reach the failures. Answers are expected before invoke_handler returns,
 * so no test waits.
 */
#include "commands/brain_folder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cerrno>

#include "commands/brain_commands.h"
#include "commands/brain_texts.h"
#include "common/os_error.h"
#include "dispatch/dispatcher.h"
#include "support/companion_fixture.h"
#include "support/recording_call.h"
#include "support/test_app.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// One text covers an empty path, a relative one and the root.
constexpr char kRoot[] =
    "Escolha uma pasta absoluta para o Brain; a raiz do disco não é permitida.";

TEST(CheckBrainPathTest, Rules) {
  TempDir temp;
  const std::string dir = temp.path().string();
  testing::write_file(temp.path() / "arquivo", "x");
  fs::create_symlink(temp.path() / "arquivo", temp.path() / "link-arquivo");
  fs::create_symlink(temp.path(), temp.path() / "link-pasta");
  // The target "nada" is never made, so this link leads nowhere.
  fs::create_symlink(temp.path() / "nada", temp.path() / "link-quebrado");
  // may_be_missing holds the result for false, must_exist the result for true; they differ only
  // where nothing is found at the path.
  struct Case {
    const char* name;
    std::string text;
    // What each flag gives: the accepted text, or the refusal.
    std::string may_be_missing;
    std::string must_exist;
  };
  // A path is the root when separators and single dots are all it has, as in "/./."; ".." counts
  // as a name. Accepted text is trimmed but otherwise kept, so the "//./" at the end comes back as
  // sent. A broken link is treated like a missing folder. The NUL case needs the explicit length
  // 3, or the string would end before its first byte; a check that cut the path at the NUL would
  // see the existing folder and accept it under both flags.
  const Case cases[] = {
      {"empty", "", kRoot, kRoot},
      {"blank", " \t\u3000 ", kRoot, kRoot},
      {"relative", "Dados", kRoot, kRoot},
      {"relative with a dot", "./Dados", kRoot, kRoot},
      {"the root", "/", kRoot, kRoot},
      {"the root twice", "//", kRoot, kRoot},
      {"the root with single dots", "/./.", kRoot, kRoot},
      {"two dots count as a name", "/..", "/..", "/.."},
      {"an existing folder, blanks trimmed", "  " + dir + "\n", dir, dir},
      {"separators kept as sent", dir + "//./", dir + "//./", dir + "//./"},
      {"a folder not made yet", dir + "/novo", dir + "/novo", testing::kBrainNotDirectory},
      {"a folder under a missing one", dir + "/a/b", dir + "/a/b", testing::kBrainNotDirectory},
      {"a file", dir + "/arquivo", testing::kBrainNotDirectory, testing::kBrainNotDirectory},
      {"a link to a file", dir + "/link-arquivo", testing::kBrainNotDirectory,
       testing::kBrainNotDirectory},
      {"a link to a folder", dir + "/link-pasta", dir + "/link-pasta", dir + "/link-pasta"},
      {"a broken link", dir + "/link-quebrado", dir + "/link-quebrado",
       testing::kBrainNotDirectory},
      {"a NUL byte is not cut off", dir + std::string("\0/x", 3), dir + std::string("\0/x", 3),
       testing::kBrainNotDirectory},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto may = check_brain_path(c.text, false);
    // Text and refusal are both strings, so one comparison covers either outcome.
    EXPECT_EQ(may ? *may : may.error(), c.may_be_missing);
    auto must = check_brain_path(c.text, true);
    EXPECT_EQ(must ? *must : must.error(), c.must_exist);
  }
  EXPECT_FALSE(fs::exists(temp.path() / "novo")) << "a check made a folder";
}

class PrepareBrainDirectoryTest : public ::testing::Test {
 protected:
  // Documents has to exist, as the command never makes it. Pointing documents_dir here also keeps
  // the tests out of the real user's folder.
  PrepareBrainDirectoryTest() {
    fs::create_directories(documents());
    services_.app().paths.documents_dir = documents();
    connect_brain_commands(dispatcher_);
  }

  fs::path documents() const { return temp_.path() / "Documentos"; }

  // Answered on this thread, before invoke_handler returns.
  testing::Answer prepare(Json args = Json::object()) {
    auto recorder = std::make_shared<testing::Recorder>();
    EXPECT_TRUE(dispatcher_.invoke_handler(
        testing::make_call("prepare_brain_directory", std::move(args), recorder)));
    EXPECT_EQ(recorder->answers(), 1) << "not answered before the call returned";
    // The answer must already be there, so waiting zero seconds is enough. If it is not, the line
    // above has recorded the failure and an empty Answer keeps the test from reading a missing
    // value.
    return recorder->wait(std::chrono::seconds(0)).value_or(testing::Answer{});
  }

  // The order matters: dispatcher_ is built from services_.app() and is destroyed before it.
  TempDir temp_;
  testing::TestApp services_;
  Dispatcher dispatcher_{services_.app()};
};

TEST_F(PrepareBrainDirectoryTest, DefaultBaseInDocuments) {
  const fs::path brain = documents() / "Quorvane" / "quorvane-brain";
  // Only Documents exists at this point, so the call has to make both Quorvane and the folder
  // inside it.
  auto answer = prepare();
  ASSERT_TRUE(answer.ok) << answer.value;
  EXPECT_EQ(answer.value, brain.string());
  EXPECT_TRUE(fs::is_directory(brain));

  // A second call finds both folders and gives the same answer; null means no base as well.
  auto again = prepare({{"basePath", nullptr}});
  EXPECT_TRUE(again.ok);
  EXPECT_EQ(again.value, brain.string());
}

TEST_F(PrepareBrainDirectoryTest, ChosenBase) {
  const fs::path base = temp_.path() / "Dados";
  // These two names differ only in case, so the test needs a file system that keeps such names
  // apart.
  fs::create_directories(base / "Quorvane-Brain");
  fs::create_directories(base / "QUORVANE-BRAIN");
  const std::string b = base.string();
  struct Case {
    const char* name;
    std::string base_path;
    std::string answer;
    fs::path made;
  };
  // If the last name of the base is quorvane-brain in any case, the base is the Brain folder
  // itself and comes back as sent, trimmed. Otherwise quorvane-brain is added, with a separator
  // only if the base does not end in one. A final separator or single dot does not hide the name,
  // but ".." is a last name of its own: "Quorvane-Brain/.." gets the addition and leads to the
  // folder beside it.
  const Case cases[] = {
      {"blanks around", "  " + b + "\t", b + "/quorvane-brain", base / "quorvane-brain"},
      {"a trailing separator gets no second one", b + "/", b + "/quorvane-brain",
       base / "quorvane-brain"},
      {"a base named like the Brain folder, in its own case", b + "/Quorvane-Brain",
       b + "/Quorvane-Brain", base / "Quorvane-Brain"},
      {"in upper case, with a trailing separator", b + "/QUORVANE-BRAIN/", b + "/QUORVANE-BRAIN/",
       base / "QUORVANE-BRAIN"},
      {"a name with a single dot after it", b + "/Quorvane-Brain/.", b + "/Quorvane-Brain/.",
       base / "Quorvane-Brain"},
      {"two dots are no name", b + "/Quorvane-Brain/..", b + "/Quorvane-Brain/../quorvane-brain",
       base / "quorvane-brain"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto answer = prepare({{"basePath", c.base_path}});
    ASSERT_TRUE(answer.ok) << answer.value;
    EXPECT_EQ(answer.value, c.answer);
    EXPECT_TRUE(fs::is_directory(c.made));
  }
  EXPECT_FALSE(fs::exists(base / "Quorvane-Brain" / "quorvane-brain")) << "nested Brain folder";
  EXPECT_FALSE(fs::exists(base / "QUORVANE-BRAIN" / "quorvane-brain")) << "nested Brain folder";
  EXPECT_FALSE(fs::exists(documents() / "Quorvane")) << "a chosen base fell back to Documents";
}

TEST_F(PrepareBrainDirectoryTest, Refusals) {
  const fs::path with_file = temp_.path() / "com-arquivo";
  // The base itself is fine here; the name the command needs inside it is taken by a file, which
  // has its own message.
  testing::write_file(with_file / "quorvane-brain", "x");
  testing::write_file(temp_.path() / "arquivo", "x");
  struct Case {
    const char* name;
    Json args;
    const char* message;
  };
  // An empty text is a chosen base and is refused, while null or a missing member means the
  // default in Documents.
  const Case cases[] = {
      {"empty base does not fall back", {{"basePath", ""}}, kRoot},
      {"blank base", {{"basePath", "   "}}, kRoot},
      {"the root", {{"basePath", "/"}}, kRoot},
      {"a relative base", {{"basePath", "Dados"}}, kRoot},
      {"a base that does not exist is never made",
       {{"basePath", (temp_.path() / "falta").string()}},
       testing::kBrainNotDirectory},
      {"a base that is a file",
       {{"basePath", (temp_.path() / "arquivo").string()}},
       testing::kBrainNotDirectory},
      {"a file takes the Brain folder's name",
       {{"basePath", with_file.string()}},
       "Já existe um arquivo chamado quorvane-brain nesta pasta."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto answer = prepare(c.args);
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.value, Json({{"message", c.message}}));
  }
  // Refused calls must leave nothing behind, neither the missing base nor a default folder in
  // Documents.
  EXPECT_FALSE(fs::exists(temp_.path() / "falta"));
  EXPECT_FALSE(fs::exists(documents() / "Quorvane"));
}

TEST_F(PrepareBrainDirectoryTest, DocumentsFolderProblems) {
  const Json no_documents = {
      {"message", "Não foi possível localizar a pasta Documentos deste usuário."}};
  // No known Documents folder and a known one that is gone give the same message, and the second
  // is not made again.
  services_.app().paths.documents_dir.reset();
  EXPECT_EQ(prepare().value, no_documents);
  // The folder is looked for at each call, as the system's own lookup does.
  services_.app().paths.documents_dir = temp_.path() / "removida";
  EXPECT_EQ(prepare().value, no_documents);
  EXPECT_FALSE(fs::exists(temp_.path() / "removida"));

  // Documents is valid again, so this call gets one step further and meets a file where the
  // Quorvane folder should be.
  services_.app().paths.documents_dir = documents();
  testing::write_file(documents() / "Quorvane", "x");
  auto file_base = prepare();
  EXPECT_FALSE(file_base.ok);
  EXPECT_EQ(file_base.value,
            Json({{"message", "A pasta base escolhida para o Brain é inválida."}}));
}

TEST_F(PrepareBrainDirectoryTest, CreationFailuresCarryTheSystemsText) {
  // A link to nowhere is no file and no folder, and a folder cannot be made in its place.
  fs::create_symlink(temp_.path() / "nada", documents() / "Quorvane");
  auto base = prepare();
  EXPECT_FALSE(base.ok);
  // The expected text is built from the error number because the system's wording can differ
  // between platforms.
  EXPECT_EQ(base.value, Json({{"message", fmt::format("Não foi possível preparar a pasta do "
                                                      "Quorvane: {}",
                                                      os_error_text(EEXIST))}}));

  // remove deletes the link, not what it points to. The real folder made next lets the same
  // failure happen one level deeper, where the message names the subfolder.
  fs::remove(documents() / "Quorvane");
  fs::create_directories(documents() / "Quorvane");
  fs::create_symlink(temp_.path() / "nada", documents() / "Quorvane" / "quorvane-brain");
  auto brain = prepare();
  EXPECT_FALSE(brain.ok);
  EXPECT_EQ(brain.value,
            Json({{"message", fmt::format("Não foi possível criar a subpasta quorvane-brain: {}",
                                          os_error_text(EEXIST))}}));
  EXPECT_TRUE(fs::is_directory(documents() / "Quorvane")) << "the base made before stays";
}

TEST_F(PrepareBrainDirectoryTest, AnswersInUtf8WhateverTheFolderNames) {
  // A documents folder whose name is not UTF-8: the folders are made under the real bytes and the
  // answer replaces what cannot be shown.
  const fs::path odd = temp_.path() / "Docs\xff";
  fs::create_directories(odd);
  services_.app().paths.documents_dir = odd;
  auto answer = prepare();
  ASSERT_TRUE(answer.ok) << answer.value;
  // The byte 0xFF cannot occur in UTF-8 and is replaced by U+FFFD, whose three bytes are EF BF BD.
  EXPECT_EQ(answer.value, (temp_.path() / "Docs\xEF\xBF\xBD/Quorvane/quorvane-brain").string());
  EXPECT_TRUE(fs::is_directory(odd / "Quorvane" / "quorvane-brain"));
}

}  // namespace
}  // namespace qv
