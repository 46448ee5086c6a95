/*
 * Checks how the local data and documents folders are found under different environments. Each
 * lookup runs in a forked child that changes its own variables and sends the answer back through a
 * pipe as text, which the parent compares with the expected path. Failures on the way come back as
 * short messages in place of a path, so they show up as ordinary mismatches.
 */
#include "platform/known_folders.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

#include "support/temp_files.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Runs the lookup in a child process with the given environment changes: GLib reads the user's
// folders once per process, and the test's own environment stays as it was.
std::string in_child(const std::vector<std::pair<const char*, std::optional<std::string>>>& env,
                     const std::function<std::optional<fs::path>()>& lookup) {
  int fds[2];
  if (::pipe(fds) != 0) return "pipe failed";
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    // Runs after the fork, so the changes end with the child. A missing value removes the
    // variable, which differs from setting it to an empty string.
    for (const auto& [name, value] : env) {
      if (value)
        ::setenv(name, value->c_str(), 1);
      else
        ::unsetenv(name);
    }
    const auto found = lookup();
    // The marker keeps "no folder" apart from a folder with an empty path.
    const std::string text = found ? found->string() : "<none>";
    const ssize_t written = ::write(fds[1], text.data(), text.size());
    ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
  }
  ::close(fds[1]);
  std::string text;
  char buffer[512];
  // Reading ends when no write end is open any more, which is why the parent closes its own copy
  // first. The pipe is drained before the wait, so the child cannot hang on a full pipe.
  for (ssize_t got; (got = ::read(fds[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  ::close(fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  // A crash or an incomplete write discards whatever text arrived.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? text : "child failed";
}

TEST(KnownFolders, LocalDataFolderFromTheEnvironment) {
  struct Case {
    const char* name;
    std::optional<std::string> data_home;
    std::optional<std::string> home;
    std::string expected;
  };
  // Only an absolute data home is used as given. An empty or relative one is treated like an unset
  // one, and the path is built from HOME instead.
  const Case cases[] = {
      {"data home set", "/srv/dados", "/home/ana", "/srv/dados"},
      {"data home empty", "", "/home/ana", "/home/ana/.local/share"},
      {"data home relative", "dados", "/home/ana", "/home/ana/.local/share"},
      {"data home unset", std::nullopt, "/home/ana", "/home/ana/.local/share"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(in_child({{"XDG_DATA_HOME", c.data_home}, {"HOME", c.home}}, local_data_folder),
              c.expected);
  }
  // Without HOME the account's own home folder stands in.
  const std::string fallback =
      in_child({{"XDG_DATA_HOME", std::nullopt}, {"HOME", std::nullopt}}, local_data_folder);
  // Only the ending is checked, because the home folder depends on the account that runs the
  // tests.
  EXPECT_TRUE(fallback.ends_with("/.local/share")) << fallback;
}

TEST(KnownFolders, DocumentsFolderOnlyWhenNamedAndPresent) {
  testing::TempDir root;
  const fs::path config = root.path() / "config";
  const fs::path documents = root.path() / "Documentos";
  fs::create_directories(config);
  fs::create_directories(documents);
  // Each call rewrites the same configuration file, so its child must run before the next call.
  auto env = [&](const std::string& dirs_file) {
    testing::write_file(config / "user-dirs.dirs", dirs_file);
    return std::vector<std::pair<const char*, std::optional<std::string>>>{
        {"XDG_CONFIG_HOME", config.string()}, {"HOME", root.path().string()}};
  };
  // The literal $HOME in the file is expanded by the lookup, to the temporary root set as HOME.
  EXPECT_EQ(in_child(env("XDG_DOCUMENTS_DIR=\"$HOME/Documentos\"\n"), documents_folder),
            documents.string());
  // The folder is named but was never created, so the lookup gives nothing rather than a path that
  // does not exist.
  EXPECT_EQ(in_child(env("XDG_DOCUMENTS_DIR=\"$HOME/Sumiu\"\n"), documents_folder), "<none>");
  // Naming some other folder does not make the lookup guess a documents folder, even though
  // "Documentos" exists.
  EXPECT_EQ(in_child(env("XDG_MUSIC_DIR=\"$HOME/Musica\"\n"), documents_folder), "<none>");
}

}  // namespace
}  // namespace qv
