/*
 * Checks that a program which has updated itself starts again as the new file. A local HTTPS
 * server offers a feed and a signed package; a copy of the probe program, run as a child process,
 * installs that package over itself and restarts. The new program is a shell script that writes
 * what it was given into a file, and the test waits for that file and compares its text. A second
 * test covers the report of a failed start.
 */
#include "shell/updater/restart.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "common/json.h"
#include "shell/updater/loopback_https_server.h"
#include "shell/updater/minisign_signer.h"
#include "shell/updater/tar_archive.h"
#include "shell/updater/temp_dir.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Runs the program and waits for it; nullopt after a minute.
std::optional<int> run(const fs::path& program, const std::vector<std::string>& arguments) {
  const pid_t child = ::fork();
  if (child == 0) {
    std::vector<char*> argv;
    // `execv` wants pointers to non-const characters but does not write through them. They borrow
    // from `arguments`, which stays alive until the exec.
    for (const auto& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  // Polls 6000 times, 10 ms apart, so that a hanging program cannot block the test. An end by
  // signal gives -1, and a failed exec shows as exit code 127.
  for (int waited = 0; waited < 6000; ++waited) {
    int status = 0;
    if (::waitpid(child, &status, WNOHANG) == child)
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  ::kill(child, SIGKILL);
  ::waitpid(child, nullptr, 0);
  return std::nullopt;
}

// The program updates its own folder and starts again: what starts is the new file, with the
// arguments the old one had, and none of the old process's descriptors.
TEST(Restart, StartsTheUpdatedProgramWithTheSameArguments) {
  testing::TempDir dir;
  const auto authority = testing::TestAuthority::make(dir.path());
  testing::LoopbackHttpsServer server(authority);
  testing::MinisignSigner signer;

  const fs::path folder = dir.path() / "Quorvane";
  const fs::path program = folder / "quorvane-desktop";
  fs::create_directories(folder);
  fs::copy_file(fs::path(QV_BIN_DIR) / "updater-restart-probe", program);

  // The script looks in its own `/proc` folder for the descriptor number the probe left in the
  // environment, and writes `herdado` if it is open or `fechado` if not.
  const std::string new_program =
      "#!/bin/sh\n"
      "cd \"$(dirname \"$0\")\"\n"
      "[ -e /proc/$$/fd/$QV_PROBE_LEFTOVER_FD ] && kept=herdado || kept=fechado\n"
      "echo \"5.11.0 $* ($kept)\" > reiniciou.txt\n";
  // The mode has to be executable, or the restart could not run the installed script.
  const std::string package = testing::tar_archive({{"quorvane-desktop", new_program, '0', 0755}});
  server.serve("/pacote.tar", {200, package});
  const Json feed = {{"version", "5.11.0"},
                     {"platforms",
                      {{"linux-x86_64",
                        {{"url", server.origin() + "/pacote.tar"},
                         {"signature", testing::base64(signer.sign(package))}}}}}};
  server.serve("/latest.json", {200, write_json(feed), "application/json"});

  const std::string endpoint = server.origin() + "/latest.json?from={{current_version}}";
  // The first item becomes `argv[0]`, which the script's `$*` leaves out. The last one has a space
  // and a non-ASCII letter, to show that arguments pass through without being split or altered.
  const std::vector<std::string> arguments{
      program.string(),           endpoint,   signer.public_key_base64(),
      authority.ca_file.string(), "--depois", "da atualização"};
  ASSERT_EQ(run(program, arguments), 0);

  // The new process runs on its own after the old one ended.
  for (int waited = 0; waited < 3000 && !fs::exists(folder / "reiniciou.txt"); ++waited)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  // The shell creates the file before `echo` fills it, so it can exist while still empty.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(testing::read_file(folder / "reiniciou.txt"),
            fmt::format("5.11.0 {} {} {} --depois da atualização (fechado)\n", endpoint,
                        signer.public_key_base64(), authority.ca_file.string()));
}

TEST(Restart, ReportsAProgramThatCannotStart) {
  auto started = restart_program("/nao/existe", {"x"});
  ASSERT_FALSE(started);
  EXPECT_EQ(started.error(),
            "could not start /nao/existe again: No such file or directory (os error 2)");
}

}  // namespace
}  // namespace qv
