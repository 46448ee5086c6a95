#include "companions/require_companion.h"

#include <gtest/gtest.h>

#include "companion_fixture.h"
#include "companions/builtin_manifest.h"
#include "companions/companion_status.h"
#include "companions/companion_texts.h"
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
  // Exact halves go to the even neighbour: 2560 bytes are 2.5 KB and give 2, 3584 are 3.5 KB and
  // give 4. 512 would round to 0, but the result is never below 1 KB. The unit is chosen before
  // rounding, so 1048575 stays "1024 KB", and megabytes are the largest unit.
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

// The built-in manifest over empty temporary folders.
class BuiltinCompanionsTest : public ::testing::Test {
 protected:
  App& app() { return folders_.app; }

  // GoogleTest builds a new fixture for each test, so the folders start empty every time.
  testing::CompanionFolders folders_{std::string(builtin_companion_manifest_text())};
};

TEST_F(BuiltinCompanionsTest, CompanionRequiredErrorHasItsExactShape) {
  struct Case {
    const char* key;
    const char* json;
  };
  // The comparison is on the serialised text, so key order and number form count as well. Adjacent
  // raw strings join without a separator, which is why some pieces end in a space.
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
    auto path = require_companion(app(), c.key);
    ASSERT_FALSE(path);
    EXPECT_EQ(write_json(path.error().value), c.json);
  }
  // A key outside the manifest gives the unknown-feature error, not an offer to download.
  auto unknown = require_companion(app(), "panel");
  ASSERT_FALSE(unknown);
  EXPECT_EQ(unknown.error(), error_message_value(UNKNOWN_FEATURE_TEXT));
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
  // 2621440 bytes are exactly 2.5 MB, which the message below shows as 2 MB by the half-to-even
  // rule.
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
  // The download size is reported for a companion that is already ready, too.
  EXPECT_EQ((*list)[1].download_bytes, 2621440u);

  // An unusable manifest: the status list fails with the incomplete-installation text.
  auto text = companions.manifest();
  // Without its final slash the base breaks a manifest rule, although both entries are still
  // valid.
  text["baseUrl"] = "https://release.test";
  testing::CompanionFolders unusable(text.dump());
  auto failed = companion_status_list(unusable.app);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), error_message_value(INCOMPLETE_INSTALLATION_TEXT));
}

}  // namespace
}  // namespace qv
