// The pure rules around a download: the downloads list and its guard, and the write-failure texts.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>

#include "companions/companion_manager.h"
#include "companions/download_guard.h"
#include "companions/ensure_companion.h"
#include "companions/payload_error.h"
#include "companions/write_failure.h"
#include "download_fixture.h"

namespace qv {
namespace {

// The temporary lock lives until the return expression has been copied, so the caller gets a
// snapshot and holds nothing while comparing it. It also reads a broken list, which the tests
// below rely on.
std::vector<std::string> keys(CompanionDownloads& downloads) {
  return *downloads.in_progress.lock();
}

TEST(BeginDownload, OnePlacePerKeyGivenBackByTheGuard) {
  CompanionDownloads downloads;
  {
    // The returned guard holds the place, so it has to stay in a named variable for as long as the
    // key should count as running.
    auto importer = begin_download(downloads, "importer");
    ASSERT_TRUE(importer);
    auto again = begin_download(downloads, "importer");
    ASSERT_FALSE(again);
    EXPECT_EQ(again.error().message(), DOWNLOAD_RUNNING_TEXT);
    auto brain = begin_download(downloads, "brain");
    ASSERT_TRUE(brain);
    // The guard in this temporary dies at the end of the statement and gives its place back. That
    // is why the next check finds two keys and not three.
    EXPECT_TRUE(begin_download(downloads, "Importer")) << "keys compare by their bytes";
    EXPECT_EQ(keys(downloads), (std::vector<std::string>{"importer", "brain"}));

    // Ownership passes to a second guard, which is destroyed first at the closing brace. The
    // emptied original is destroyed after it, and the list must still come out empty.
    DownloadGuard moved = std::move(*importer);
  }
  EXPECT_TRUE(keys(downloads).empty());
  EXPECT_TRUE(begin_download(downloads, "importer"));
}

TEST(BeginDownload, BrokenListRefusesAndIsLeftAlone) {
  CompanionDownloads downloads;
  // This place is taken before the fault, so the test can later see what a guard does when it is
  // released against a broken list.
  auto held = begin_download(downloads, "brain");
  ASSERT_TRUE(held);
  try {
    auto lock = downloads.in_progress.lock();
    throw std::runtime_error("fault while locked");
  } catch (const std::runtime_error&) {
  }
  auto refused = begin_download(downloads, "importer");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message(), DOWNLOADS_BROKEN_TEXT);
  { DownloadGuard released = std::move(*held); }
  EXPECT_EQ(keys(downloads), std::vector<std::string>{"brain"}) << "a broken list is not touched";
}

TEST(EnsureCompanionWithABrokenList, OnlyAMissingCompanionIsRefused) {
  const testing::StandIn importer = testing::stand_in_importer();
  // Port 1 stands for a host that cannot be reached. Getting the broken-list text rather than the
  // connection text shows that the refusal comes before any connection attempt.
  testing::Machine machine(testing::manifest_text("https://127.0.0.1:1/", {importer.entry()}));
  try {
    auto lock = machine.manager().downloads().in_progress.lock();
    throw std::runtime_error("fault while locked");
  } catch (const std::runtime_error&) {
  }
  auto refused = ensure_companion(machine.app(), "importer", nullptr);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message(), DOWNLOADS_BROKEN_TEXT);
  // With a valid file installed the same call succeeds although the list is still broken, because
  // a ready companion needs no place in it.
  testing::write_file(machine.installed(importer), importer.executable);
  EXPECT_TRUE(ensure_companion(machine.app(), "importer", nullptr));
}

TEST(WriteFailureMessage, DiskFullNamesTheSpaceToFree) {
  const std::string label = "Componente de conexão";
  const std::string disk_full =
      "Não há espaço suficiente neste computador para instalar Componente de conexão. Libere "
      "cerca de {} e tente de novo.";
  const std::string generic =
      "Não foi possível gravar Componente de conexão neste computador. Verifique o espaço em "
      "disco e tente de novo.";
  struct Case {
    const char* name;
    std::error_code error;
    std::uint64_t bytes;
    std::string expected;
  };
  // Sizes are told in units of 1048576 bytes, as whole numbers: 22992662 is about 21.93 and reads
  // 22 MB, 90096640 is about 85.92 and reads 86 MB, and their sum 113089302 is about 107.85 and
  // reads 108 MB. ENOSPC has to be recognised in both the system and the generic category.
  const Case cases[] = {
      {"payload while written",
       {ENOSPC, std::system_category()},
       22992662,
       fmt::format(fmt::runtime(disk_full), "22 MB")},
      {"brain payload",
       {ENOSPC, std::system_category()},
       22988271,
       fmt::format(fmt::runtime(disk_full), "22 MB")},
      {"unpacking, quota",
       {EDQUOT, std::system_category()},
       90096640,
       fmt::format(fmt::runtime(disk_full), "86 MB")},
      {"folder, as the file system library reports it",
       {ENOSPC, std::generic_category()},
       90096640 + 22992662,
       fmt::format(fmt::runtime(disk_full), "108 MB")},
      {"another system error", {EIO, std::system_category()}, 22992662, generic},
      {"access denied", {EACCES, std::system_category()}, 22992662, generic},
      {"more than declared carries no system code", PayloadError::larger_than_declared, 90096640,
       generic},
      {"fewer than declared", PayloadError::smaller_than_declared, 90096640, generic},
      {"verification interrupted", PayloadError::verification_interrupted, 90096640, generic},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(write_failure_message(c.error, label, c.bytes).value,
              Json({{"message", c.expected}}));
  }
}

}  // namespace
}  // namespace qv
