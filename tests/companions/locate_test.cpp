/*
 * Checks how a companion's executable is found on disk and when its contents are proved against
 * the manifest. A resolve first uses a cached path whose file still exists, then tries the copy
 * beside the program, then the one in the companions folder. A candidate that passes is cached,
 * and a file that fails is put on a rejected list and skipped from then on. Both memories belong
 * to the manager, so the tests prepare files, resolve, and then inspect the manager. Either one
 * can be broken by an exception under its lock, after which resolving must work without it.
 */
#include "companions/locate.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <thread>

#include "companion_fixture.h"
#include "companions/companion_texts.h"
#include "companions/require_companion.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using testing::CompanionFolders;
using testing::StandInCompanions;
using testing::write_file;

class LocateTest : public ::testing::Test {
 protected:
  // The manifest text comes from companions_, which must therefore be declared, and so
  // constructed, before folders_.
  LocateTest() : folders_(companions_.manifest().dump(2)) {}

  fs::path beside_program() const { return folders_.program_dir() / "Quorvane-Importador.exe"; }
  fs::path installed() const { return folders_.companions_dir() / "Quorvane-Importador.exe"; }
  std::string valid() const { return companions_.importer; }
  // Same size as the released file, one byte different.
  std::string same_size_wrong_digest() const {
    std::string bytes = companions_.importer;
    // XOR with a nonzero value always changes the byte, so the size check passes and the digest
    // has to catch the file.
    bytes[bytes.size() / 2] ^= 0x5a;
    return bytes;
  }

  // Separates an error from a plain "not found": an error fails the test here, so an empty result
  // that a test expects means that no candidate was accepted.
  std::optional<fs::path> resolve(const char* key = "importer") {
    auto found = resolve_companion(folders_.app, key);
    EXPECT_TRUE(found) << (found ? "" : found.error().message());
    return found ? *found : std::nullopt;
  }
  CompanionManager& manager() { return *folders_.manager; }

  StandInCompanions companions_;
  CompanionFolders folders_;
};

TEST_F(LocateTest, CompanionsFolderIsInsideTheApplicationsDataFolder) {
  auto folder = companions_dir(folders_.app);
  ASSERT_TRUE(folder);
  EXPECT_EQ(*folder, folders_.companions_dir());
  EXPECT_FALSE(fs::exists(*folder));  // naming it creates nothing
}

TEST_F(LocateTest, CopyBesideTheProgramIsPreferredAndCached) {
  write_file(beside_program(), valid());
  write_file(installed(), valid());
  EXPECT_EQ(resolve(), beside_program());
  EXPECT_EQ(manager().cached_companion_path("importer"), beside_program());
  // The second copy is passed over because the first was accepted, and being passed over must not
  // count as a rejection.
  EXPECT_FALSE(manager().is_rejected_path(installed()));
  EXPECT_EQ(resolve("brain"), std::nullopt);  // each companion on its own
}

TEST_F(LocateTest, RejectedFileIsNotReadAgainUntilForgotten) {
  write_file(beside_program(), same_size_wrong_digest());
  write_file(installed(), valid());
  // The rejected copy does not end the search; the next candidate is still tried and wins.
  EXPECT_EQ(resolve(), installed());
  EXPECT_TRUE(manager().is_rejected_path(beside_program()));
  EXPECT_TRUE(
      manager().is_rejected_path(folders_.program_dir().string() + "//Quorvane-Importador.exe"))
      << "paths compare component by component, not as text";

  // The rejected path now holds a valid file, and the cached one is gone: a resolve that read the
  // rejected path again would accept it.
  write_file(beside_program(), valid());
  // With the cached file gone the resolve has to go through the candidates again, which is what
  // puts the rejected path to the test.
  fs::remove(installed());
  EXPECT_EQ(resolve(), std::nullopt);
  EXPECT_EQ(manager().rejected_paths().lock()->size(), 1u) << "recorded once";

  // Forgetting the path is what makes the file readable again; its contents have not changed since
  // the failed resolve above.
  manager().forget_rejected_path(beside_program());
  EXPECT_EQ(resolve(), beside_program());
}

TEST_F(LocateTest, CandidatesThatAreNotAccepted) {
  using Setup = std::function<void(const fs::path& candidate, const std::string& valid)>;
  struct Case {
    const char* name;
    Setup setup;
    bool accepted;
    // True when a file was there and its contents failed the proof. Missing files, folders and
    // links that lead to neither a file nor anything at all are passed over without a record, so a
    // valid file placed there later is found.
    bool rejected;
  };
  const Case cases[] = {
      {"a folder with the executable's name",
       [](const fs::path& p, const std::string&) { fs::create_directories(p); }, false, false},
      {"wrong digest, right size",
       [this](const fs::path& p, const std::string&) { write_file(p, same_size_wrong_digest()); },
       false, true},
      {"right bytes and one more",
       [](const fs::path& p, const std::string& v) { write_file(p, v + "x"); }, false, true},
      {"cut short", [](const fs::path& p, const std::string& v) { write_file(p, v.substr(1)); },
       false, true},
      {"empty file", [](const fs::path& p, const std::string&) { write_file(p, ""); }, false, true},
      {"link to a valid file",
       [](const fs::path& p, const std::string& v) {
         // The link target is relative, so it is looked up from the link's own folder, where the
         // real file is written.
         write_file(p.parent_path() / "real.bin", v);
         fs::create_symlink("real.bin", p);
       },
       true, false},
      {"link to nowhere",
       [](const fs::path& p, const std::string&) {
         // Creating a link does not create its parent, and the companions folder does not exist
         // yet in a new set of folders.
         fs::create_directories(p.parent_path());
         fs::create_symlink("missing.bin", p);
       },
       false, false},
      {"link to a folder",
       [](const fs::path& p, const std::string&) {
         fs::create_directories(p.parent_path() / "sub");
         fs::create_symlink("sub", p);
       },
       false, false},
      {"nothing there", [](const fs::path&, const std::string&) {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New folders and a new manager for each case keep one case's cache and rejections out of the
    // next.
    CompanionFolders folders(companions_.manifest().dump());
    const fs::path candidate = folders.companions_dir() / "Quorvane-Importador.exe";
    c.setup(candidate, companions_.importer);
    auto found = resolve_companion(folders.app, "importer");
    ASSERT_TRUE(found);
    EXPECT_EQ(found->has_value(), c.accepted);
    EXPECT_EQ(folders.manager->is_rejected_path(candidate), c.rejected);
  }
}

TEST_F(LocateTest, CachedFileIsTrustedWhileThereAndSearchedForOnceGone) {
  write_file(beside_program(), valid());
  EXPECT_EQ(resolve(), beside_program());

  // Replaced by another file with the same name: trusted without a new proof.
  write_file(beside_program(), "not the companion");
  // The cache asks whether a file is there, not what it holds. Hashing is skipped for a cached
  // path, so a replacement under the same name goes unnoticed until the file disappears.
  EXPECT_EQ(resolve(), beside_program());

  // Deleted: the candidates are searched again and the new find is cached.
  fs::remove(beside_program());
  write_file(installed(), valid());
  EXPECT_EQ(resolve(), installed());
  EXPECT_EQ(manager().cached_companion_path("importer"), installed());

  // A folder where the cached file was is no file either.
  fs::remove(installed());
  // The cached path exists again but as a folder, so an existence check alone would wrongly accept
  // it.
  fs::create_directories(installed());
  EXPECT_EQ(resolve(), std::nullopt);
}

TEST_F(LocateTest, ExecutableFolderUnknownLeavesTheCompanionsFolder) {
  // Only the path known to the application is cleared. The fixture still knows the folder, so the
  // valid copy is really written there and must go unseen.
  folders_.app.paths.executable_dir.reset();
  write_file(beside_program(), valid());
  EXPECT_EQ(resolve(), std::nullopt);
  write_file(installed(), valid());
  EXPECT_EQ(resolve(), installed());
}

TEST_F(LocateTest, DataFolderUnknownFailsEvenWithAValidCopyBesideTheProgram) {
  // The companions folder is part of the search, so without a data folder the resolve fails as a
  // whole rather than falling back on the copy beside the program.
  folders_.app.paths.local_data_dir.reset();
  write_file(beside_program(), valid());
  auto found = resolve_companion(folders_.app, "importer");
  ASSERT_FALSE(found);
  EXPECT_EQ(found.error(), error_message_value(DATA_FOLDER_TEXT));
  auto required = require_companion(folders_.app, "importer");
  ASSERT_FALSE(required);
  EXPECT_EQ(required.error(), error_message_value(DATA_FOLDER_TEXT));
}

// Breaks a structure the only way it can break: an exception unwinds while its lock is held.
template <typename T>
void break_by_fault(Guarded<T>& guarded) {
  try {
    auto lock = guarded.lock();
    throw std::runtime_error("fault while locked");
  } catch (const std::runtime_error&) {
  }
  // A fatal check in a helper returns from the helper alone; the calling test continues, marked as
  // failed.
  ASSERT_TRUE(guarded.broken());
}

TEST_F(LocateTest, BrokenCacheProvesEveryResolveAndRemembersNothing) {
  break_by_fault(manager().path_cache());
  write_file(beside_program(), valid());
  EXPECT_EQ(resolve(), beside_program());
  EXPECT_EQ(manager().cached_companion_path("importer"), std::nullopt);
  // A broken structure can still be locked and read, which lets the test see that the successful
  // resolve stored nothing.
  EXPECT_TRUE(manager().path_cache().lock()->empty());

  // Proved again, so a changed file is now noticed.
  write_file(beside_program(), same_size_wrong_digest());
  // With a working cache this replaced file would have been accepted unread, as in the cached-file
  // test above.
  EXPECT_EQ(resolve(), std::nullopt);
  EXPECT_TRUE(manager().is_rejected_path(beside_program()));
}

TEST_F(LocateTest, BrokenRejectedListSkipsNothingRecordsNothingForgetsNothing) {
  // Recorded while the list still works, so there is an entry that the broken list must then
  // neither apply nor lose.
  manager().record_rejected_path(beside_program());
  break_by_fault(manager().rejected_paths());
  EXPECT_FALSE(manager().is_rejected_path(beside_program()));

  write_file(beside_program(), valid());
  EXPECT_EQ(resolve(), beside_program()) << "a broken list holds nothing back";

  // A wrong file like this would normally be recorded. Together with the forget call below it
  // checks both kinds of change against the broken list.
  write_file(folders_.program_dir() / "Quorvane-Brain.exe", "wrong");
  EXPECT_EQ(resolve("brain"), std::nullopt);
  manager().forget_rejected_path(beside_program());
  const auto list = *manager().rejected_paths().lock();
  // The single old entry proves both points: the second companion's path was not added, and the
  // first was not removed.
  EXPECT_EQ(list, std::vector<fs::path>{beside_program()});
}

TEST_F(LocateTest, ConcurrentFirstResolvesAgree) {
  write_file(installed(), valid());
  // All slots exist before the threads start, so the references stay valid, and each thread writes
  // its own slot without a lock.
  std::vector<std::optional<fs::path>> found(8);
  {
    // Leaving this scope joins the threads, so the results below are read after the last write.
    std::vector<std::jthread> tasks;
    for (auto& slot : found)
      tasks.emplace_back([this, &slot] {
        auto result = resolve_companion(folders_.app, "importer");
        // A failed resolve leaves its slot empty, which then shows up as a mismatch in the
        // comparison below.
        if (result) slot = *result;
      });
  }
  for (const auto& path : found) EXPECT_EQ(path, installed());
  EXPECT_EQ(manager().cached_companion_path("importer"), installed());
  EXPECT_TRUE(manager().rejected_paths().lock()->empty());
}

TEST(ResolveCompanion, ManifestErrorsComeFirst) {
  StandInCompanions companions;
  CompanionFolders folders(companions.manifest().dump());
  // A valid executable is in place, so the errors below can come from the key alone and not from a
  // missing file.
  testing::write_file(folders.program_dir() / "Quorvane-Importador.exe", companions.importer);
  for (const char* key : {"Importer", ""}) {
    SCOPED_TRACE(key);
    auto found = resolve_companion(folders.app, key);
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error(), error_message_value(UNKNOWN_FEATURE_TEXT));
    auto required = require_companion(folders.app, key);
    ASSERT_FALSE(required);
    EXPECT_EQ(required.error(), error_message_value(UNKNOWN_FEATURE_TEXT));
  }

  // An unusable manifest, or none at all, stops every resolve before any file is looked at.
  auto text = companions.manifest();
  text["companions"][0]["label"] = "";
  CompanionFolders unusable(text.dump());
  testing::write_file(unusable.program_dir() / "Quorvane-Importador.exe", companions.importer);
  // The copy loses its manager while the original keeps its own, so the loop covers an unusable
  // manifest and an absent manager with the same expectations.
  App without_manager = unusable.app;
  without_manager.companions = nullptr;
  for (const App* app : {&unusable.app, &without_manager}) {
    auto found = resolve_companion(*app, "importer");
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error(), error_message_value(INCOMPLETE_INSTALLATION_TEXT));
    // The stricter call must pass the manifest error on unchanged instead of reporting the
    // companion as missing.
    auto required = require_companion(*app, "importer");
    ASSERT_FALSE(required);
    EXPECT_EQ(required.error(), error_message_value(INCOMPLETE_INSTALLATION_TEXT));
  }
}

}  // namespace
}  // namespace qv
