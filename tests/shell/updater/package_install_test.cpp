/*
 * Checks how an update archive is read and how its files then replace those in a program's folder.
 * The reader works on an open descriptor and returns entries with offsets into the archive, so the
 * installer gets the same descriptor together with those entries. Refused archives are built in
 * memory, while one made by the system's tar tool checks agreement with real output. The install
 * tests share a fixture with an old program folder, and two of them compare the whole folder tree
 * afterwards.
 */
#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

#include "shell/updater/install_files.h"
#include "shell/updater/tar_archive.h"
#include "shell/updater/temp_dir.h"
#include "shell/updater/update_package.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using testing::tar_archive;
using testing::TarEntry;

// Holds a descriptor for the length of a scope. A failed open leaves -1, which `get` passes on and
// the destructor does not try to close.
class OpenFile {
 public:
  explicit OpenFile(const fs::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
  ~OpenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

// Writes the bytes to a real file because the reader needs a descriptor. Each call overwrites the
// same file, and the descriptor is closed on return, so callers use only the entries' fields or
// the error.
tl::expected<std::vector<PackageEntry>, std::string> read_bytes(const testing::TempDir& dir,
                                                                const std::string& bytes) {
  const fs::path file = dir.path() / "pacote.tar";
  testing::write_file(file, bytes);
  OpenFile fd(file);
  return read_update_package(fd.get());
}

unsigned mode_of(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  // Masks off the file type and keeps the permission bits with setuid, setgid and sticky: 0100755
  // becomes 0755. A path that cannot be examined gives 0, since `info` starts zeroed.
  return info.st_mode & 07777;
}

TEST(UpdatePackage, ReadsAnArchiveOfTheTarTool) {
  testing::TempDir dir;
  const fs::path release = dir.path() / "release";
  testing::write_file(release / "quorvane-desktop", "programa novo");
  fs::permissions(release / "quorvane-desktop", fs::perms(0755));
  testing::write_file(release / "recursos" / "dados.json", std::string(1500, 'd'));
  testing::write_file(release / "vazio", "");
  const fs::path archive = dir.path() / "pacote.tar";
  // `--sort=name` fixes the order that the indexed checks below rely on. Archiving `.` stores
  // names such as `./vazio` and an entry for `./` itself, so the four expected entries also show
  // that the prefix is removed and the root left out.
  ASSERT_EQ(std::system(fmt::format("tar --format=ustar --sort=name -cf {} -C {} .",
                                    archive.string(), release.string())
                            .c_str()),
            0);
  OpenFile fd(archive);
  auto entries = read_update_package(fd.get());
  ASSERT_TRUE(entries) << entries.error();
  ASSERT_EQ(entries->size(), 4u);
  EXPECT_EQ((*entries)[0].path, "quorvane-desktop");
  EXPECT_EQ((*entries)[0].mode, 0755u);
  EXPECT_EQ((*entries)[0].size, 13u);
  EXPECT_EQ((*entries)[1].path, "recursos");
  EXPECT_TRUE((*entries)[1].directory);
  EXPECT_EQ((*entries)[2].path, "recursos/dados.json");
  EXPECT_EQ((*entries)[2].size, 1500u);
  EXPECT_EQ((*entries)[3].path, "vazio");
  EXPECT_EQ((*entries)[3].size, 0u);
  const std::string bytes = testing::read_file(archive);
  // Offsets count from the start of the archive. The program's 13 bytes begin at 1024, after the
  // 512-byte header of `./` and the file's own header.
  EXPECT_EQ(bytes.substr((*entries)[0].offset, 13), "programa novo");
  EXPECT_EQ(bytes.substr((*entries)[2].offset, 1500), std::string(1500, 'd'));
}

TEST(UpdatePackage, RefusesEntriesThatDoNotBelongInTheProgramsFolder) {
  const TarEntry file{"quorvane-desktop", "x"};
  std::string bad_checksum = tar_archive({file});
  // Byte 150 lies in the checksum field, bytes 148 to 155, so the stored sum no longer matches the
  // header.
  bad_checksum[150] = '7';
  std::string not_ustar = tar_archive({file});
  not_ustar[257] = 'X';
  // Byte 257 starts the ustar magic. The checksum is computed again after the change, otherwise
  // the header would be refused for its sum and the magic would never be the reason.
  testing::reseal_header(not_ustar, 0);
  // The archive is a 512-byte header, 3000 bytes padded to 3072, and the end blocks. Cutting at
  // 512 + 1000 lands inside the content, and cutting at 512 + 3072 removes exactly the end blocks.
  const std::string whole = tar_archive({{"grande", std::string(3000, 'g')}});
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;
  };
  // Paths are compared after normalising, so `./quorvane-desktop` repeats `quorvane-desktop`. A
  // path such as `a/b` also claims `a` as a folder, which clashes with a file of that name.
  const Case cases[] = {
      {"climbs out", tar_archive({file, {"../fora", "x"}}),
       "the path `../fora` leaves the program's folder"},
      {"climbs out further in", tar_archive({{"a/../../fora", "x"}}),
       "the path `a/../../fora` leaves the program's folder"},
      {"absolute path", tar_archive({{"/etc/perfil", "x"}}),
       "the path `/etc/perfil` leaves the program's folder"},
      {"symbolic link", tar_archive({file, {"atalho", "", '2', 0777, "/etc/passwd"}}),
       "`atalho` is neither a file nor a folder"},
      {"hard link", tar_archive({file, {"copia", "", '1', 0644, "quorvane-desktop"}}),
       "`copia` is neither a file nor a folder"},
      {"same file twice", tar_archive({file, {"./quorvane-desktop", "y"}}),
       "`quorvane-desktop` appears twice"},
      {"a file that is also a folder", tar_archive({{"a", "x"}, {"a/b", "y"}}),
       "`a` appears twice"},
      {"a folder that is also a file", tar_archive({{"a", "", '5', 0755}, {"a", "y"}}),
       "`a` appears twice"},
      {"only folders", tar_archive({{"a", "", '5', 0755}}), "it holds no files"},
      {"bytes cut short", whole.substr(0, 512 + 1000), "the bytes of `grande` are cut short"},
      {"no end of archive", whole.substr(0, 512 + 3072), "it has no end-of-archive block"},
      {"bad checksum", bad_checksum, "bad header at byte 0"},
      {"not ustar", not_ustar, "it is not a ustar archive"},
      {"empty file", "", "it has no end-of-archive block"},
  };
  testing::TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto entries = read_bytes(dir, c.bytes);
    ASSERT_FALSE(entries);
    EXPECT_EQ(entries.error(), std::string("the update package is refused: ") + c.error);
  }
}

// A program folder with old files, one the update does not ship, and the package.
struct InstallFixture {
  // The order of the members matters: each path is built from the ones declared before it. Staging
  // sits inside the program folder, hence on the same filesystem, where a rename can move files
  // into place.
  testing::TempDir dir;
  fs::path program = dir.path() / "Quorvane";
  fs::path staging = program / ".atualizacao-teste";
  fs::path package = dir.path() / "pacote.tar";

  InstallFixture() {
    testing::write_file(program / "quorvane-desktop", "programa antigo");
    testing::write_file(program / "Quorvane-Credencial.exe", "ajudante antigo");
    testing::write_file(program / "componentes" / "Quorvane-Brain.exe", "companheiro");
  }

  // Runs the whole path from entries to installed files, returning the reader's error or the
  // installer's. Staging is created before the installer runs and removed after it, whether it
  // succeeded or not, so tree comparisons do not see it.
  tl::expected<void, std::string> install(const std::vector<TarEntry>& entries) {
    testing::write_file(package, tar_archive(entries));
    fs::create_directories(staging);
    OpenFile fd(package);
    auto read = read_update_package(fd.get());
    if (!read) return tl::unexpected(read.error());
    auto installed = install_update_files(fd.get(), *read, program, staging);
    fs::remove_all(staging);
    return installed;
  }
};

TEST(InstallUpdateFiles, ReplacesTheProgramsFilesAndKeepsTheRest) {
  InstallFixture fixture;
  auto installed = fixture.install({
      {"quorvane-desktop", "programa novo", '0', 0755},
      {"Quorvane-Credencial.exe", "ajudante novo", '0', 0755},
      {"recursos/notas/5.11.0.json", "{}", '0', 0644},
      {"LEIA-ME", "", '0', 0600},
  });
  ASSERT_TRUE(installed) << installed.error();
  const std::map<std::string, std::string> expected{
      {"quorvane-desktop", "programa novo"},
      {"Quorvane-Credencial.exe", "ajudante novo"},
      {"componentes", "<folder>"},
      {"componentes/Quorvane-Brain.exe", "companheiro"},
      {"recursos", "<folder>"},
      {"recursos/notas", "<folder>"},
      {"recursos/notas/5.11.0.json", "{}"},
      {"LEIA-ME", ""},
  };
  // The whole tree is compared, so a backup or temporary file left behind would show up as an
  // extra entry.
  EXPECT_EQ(testing::tree(fixture.program), expected);
  // The modes come from the archive, for a replaced file and for a new, empty one alike.
  EXPECT_EQ(mode_of(fixture.program / "quorvane-desktop"), 0755u);
  EXPECT_EQ(mode_of(fixture.program / "LEIA-ME"), 0600u);
}

TEST(InstallUpdateFiles, AFailedReplacementPutsEveryOldFileBack) {
  InstallFixture fixture;
  // The third file's place is taken by a folder, so its rename fails after two have succeeded.
  testing::write_file(fixture.program / "dados" / "local.db", "do usuário");
  // Taken after the `dados` folder is added, so the user's file in it is part of what has to
  // survive.
  const auto before = testing::tree(fixture.program);
  auto installed = fixture.install({
      {"quorvane-desktop", "programa novo"},
      {"Quorvane-Credencial.exe", "ajudante novo"},
      {"dados", "um arquivo no lugar da pasta"},
      {"novos/recurso", "z"},
  });
  ASSERT_FALSE(installed);
  EXPECT_TRUE(
      installed.error().starts_with("could not replace " + (fixture.program / "dados").string()))
      << installed.error();
  // Besides the two restored files, this shows that neither `novos` nor anything in it is left
  // behind.
  EXPECT_EQ(testing::tree(fixture.program), before);
}

// Linux refuses to open a running executable for writing, but a rename over it works: the process
// keeps the old file while the name leads to the new one.
TEST(InstallUpdateFiles, ReplacesTheExecutableOfARunningProgram) {
  InstallFixture fixture;
  const fs::path program = fixture.program / "quorvane-desktop";
  fs::copy_file("/bin/sleep", program, fs::copy_options::overwrite_existing);
  const pid_t child = ::fork();
  if (child == 0) {
    ::execl(program.c_str(), "quorvane-desktop", "30", nullptr);
    ::_exit(127);
  }
  // Until the exec happens, `/proc/<pid>/comm` shows the test's own name. The kernel keeps 15
  // characters of a name, hence `quorvane-deskto` in the wait below, which gives up after 200 × 5
  // ms, one second.
  ASSERT_GT(child, 0);
  // Give the child time to be running the file.
  for (int i = 0;
       i < 200 && testing::read_file(fmt::format("/proc/{}/comm", child)) != "quorvane-deskto\n";
       ++i)
    ::usleep(5000);
  auto installed = fixture.install({{"quorvane-desktop", "programa novo", '0', 0755}});
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  // Checked only after the child has been killed and reaped, because a failed ASSERT returns at
  // once and would leave it running.
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_EQ(testing::read_file(program), "programa novo");
}

}  // namespace
}  // namespace qv
