// Stands in for the program in the restart test: started from a copy of itself in a program
// folder, it updates that folder from the feed it is given and starts itself again, as the
// program does after the page asks for a restart.
//
//   updater-restart-probe FEED_ENDPOINT PUBKEY_BASE64 CA_FILE [ARGS...]

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "shell/updater/restart.h"
#include "shell/updater/updater.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s FEED_ENDPOINT PUBKEY_BASE64 CA_FILE [ARGS...]\n", argv[0]);
    return 2;
  }
  // Read before anything is replaced.
  auto program = qv::running_program_path();
  if (!program) {
    std::fprintf(stderr, "%s\n", program.error().c_str());
    return 1;
  }

  qv::UpdaterOptions options;
  options.endpoints = {argv[1]};
  options.pubkey = argv[2];
  options.trust.test_ca_file = argv[3];
  options.current_version = "5.10.1";
  options.program_dir = program->parent_path();
  options.program_file = *program;
  qv::Updater updater(options);
  auto update = updater.check(std::chrono::milliseconds(15000));
  if (!update || !*update) {
    std::fprintf(stderr, "no update: %s\n", update ? "none offered" : update.error().c_str());
    return 1;
  }
  auto installed = updater.download_and_install(**update, [](const qv::DownloadEvent&) {});
  if (!installed) {
    std::fprintf(stderr, "not installed: %s\n", installed.error().c_str());
    return 1;
  }
  // A descriptor without close-on-exec, as libraries leave them: the new program must not get it.
  const int leftover = ::dup(2);
  ::setenv("QV_PROBE_LEFTOVER_FD", std::to_string(leftover).c_str(), 1);
  auto started = updater.restart();
  if (!started) {
    std::fprintf(stderr, "%s\n", started.error().c_str());
    return 1;
  }
  return 0;
}
