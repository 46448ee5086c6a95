#include "companions/require_companion.h"

#include <gtest/gtest.h>

#include "app/connect_commands.h"
#include "app/services.h"
#include "companion_fixture.h"
#include "companions/companion_error.h"
#include "companions/companion_status.h"
#include "companions/download_size.h"
#include "dispatch/dispatcher.h"
#include "support/recording_call.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

TEST(DownloadSizeText, WholeKilobytesOrMegabytesHalvesToEven) {
  struct Case {
    std::uint64_t bytes;
    const char* text;
  };
  const Case cases[] = {
      {0, "1 KB"},          {512, "1 KB"},         {1024, "1 KB"},
      {1536, "2 KB"},       {2560, "2 KB"},        {3584, "4 KB"},
      {1048575, "1024 KB"}, {1048576, "1 MB"},     {2621440, "2 MB"},
      {3670016, "4 MB"},    {22992662, "22 MB"},   {22988271, "22 MB"},
      {90096640, "86 MB"},  {113089302, "108 MB"}, {1048576ull << 20, "1048576 MB"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(download_size_text(c.bytes), c.text);
  }
}

// The program's own Services, with the built-in manifest, over empty temporary folders.
class BuiltinCompanionsTest : public ::testing::Test {
 protected:
  BuiltinCompanionsTest() : services_(folders(root_)) {}

  static AppPaths folders(const testing::TempDir& root) {
    AppPaths paths;
    paths.executable_dir = root.path() / "programa";
    paths.local_data_dir = root.path() / "dados";
    paths.documents_dir = root.path() / "docs";
    return paths;
  }

  testing::TempDir root_;
  Services services_;
};

TEST_F(BuiltinCompanionsTest, CompanionRequiredErrorHasItsExactShape) {
  struct Case {
    const char* key;
    const char* json;
  };
  const Case cases[] = {
      {"importer",
       R"({"code":"companion_required","details":{"companion":"importer","downloadBytes":22992662,)"
       R"("label":"Componente de conexão"},"message":"Componente de conexão ainda não está neste )"
       R"(computador. Baixe o componente (22 MB) para usar este recurso."})"},
      {"brain",
       R"({"code":"companion_required","details":{"companion":"brain","downloadBytes":22988271,)"
       R"("label":"Brain local"},"message":"Brain local ainda não está neste computador. Baixe o )"
       R"(componente (22 MB) para usar este recurso."})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    auto path = require_companion(services_.app(), c.key);
    ASSERT_FALSE(path);
    EXPECT_EQ(write_json(path.error().value), c.json);
  }
  auto unknown = require_companion(services_.app(), "panel");
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error(), companion_error_value(UNKNOWN_FEATURE_TEXT));
}

TEST_F(BuiltinCompanionsTest, CompanionStatusCommandListsBothNotReady) {
  Dispatcher dispatcher(services_.app());
  connect_commands(dispatcher);
  auto recorder = std::make_shared<testing::Recorder>();
  ASSERT_TRUE(dispatcher.invoke_handler(testing::make_call("companion_status", {}, recorder)));
  auto answer = recorder->wait();
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->ok);
  const Json expected = Json::parse(
      R"([{"key":"importer","label":"Componente de conexão","ready":false,"downloadBytes":22992662},
          {"key":"brain","label":"Brain local","ready":false,"downloadBytes":22988271}])");
  EXPECT_EQ(answer->value, expected);
  // The records keep their declared key order on the way to the page.
  EXPECT_EQ(answer->text.substr(0, 81),
            R"([{"key":"importer","label":"Componente de conexão","ready":false,"downloadBytes")");

  // Without a data folder there is no list at all.
  services_.app().paths.local_data_dir.reset();
  auto failed = std::make_shared<testing::Recorder>();
  ASSERT_TRUE(dispatcher.invoke_handler(testing::make_call("companion_status", {}, failed)));
  auto refusal = failed->wait();
  ASSERT_TRUE(refusal);
  EXPECT_FALSE(refusal->ok);
  EXPECT_EQ(refusal->value, companion_error_value(DATA_FOLDER_TEXT).value);
}

TEST(RequireCompanion, GivesTheVerifiedPathAndStatusReportsIt) {
  testing::StandInCompanions companions;
  testing::CompanionFolders folders(companions.manifest().dump());
  const fs::path brain = folders.companions_dir() / "Quorvane-Brain.exe";
  testing::write_file(brain, companions.brain);

  auto path = require_companion(folders.app, "brain");
  ASSERT_TRUE(path) << path.error().message();
  EXPECT_EQ(*path, brain);
  auto missing = require_companion(folders.app, "importer");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().value.at("code"), "companion_required");
  EXPECT_EQ(missing.error().value.at("details").at("downloadBytes"), 2621440);
  EXPECT_EQ(missing.error().message(),
            "Componente de conexão ainda não está neste computador. Baixe o componente (2 MB) "
            "para usar este recurso.");

  auto list = companion_status_list(folders.app);
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ((*list)[0].key, "importer");
  EXPECT_FALSE((*list)[0].ready);
  EXPECT_EQ((*list)[1].key, "brain");
  EXPECT_EQ((*list)[1].label, "Brain local");
  EXPECT_TRUE((*list)[1].ready);
  EXPECT_EQ((*list)[1].download_bytes, 2621440u);

  // An unusable manifest: the status list fails with the incomplete-installation text.
  auto text = companions.manifest();
  text["baseUrl"] = "https://release.test";
  testing::CompanionFolders unusable(text.dump());
  auto failed = companion_status_list(unusable.app);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), companion_error_value(INCOMPLETE_INSTALLATION_TEXT));
}

}  // namespace
}  // namespace qv
