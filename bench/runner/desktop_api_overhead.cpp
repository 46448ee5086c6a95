// What desktop_api adds over starting the same stand-in companion and waiting for it: the helper
// and companion lookups, three pipes with their reader and waiter threads, the body written on
// standard input, and the answer read and parsed. Printed as the ratio of median run times; the
// goal is at most 1.2.
//
//   desktop_api_overhead [ROUNDS]

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/services.h"
#include "commands/api_relay.h"
#include "companions/companion_manager.h"
#include "support/companion_fixture.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The stand-in started with its standard streams on /dev/null, then waited for.
bool bare_spawn_and_wait(const std::string& program) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  for (int fd = 0; fd <= 2; ++fd)
    posix_spawn_file_actions_addopen(&actions, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  std::vector<char*> argv = {const_cast<char*>(program.c_str()),
                             const_cast<char*>("desktop-request"), nullptr};
  pid_t pid;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) return false;
  int status;
  return waitpid(pid, &status, 0) == pid;
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 100;
  qv::testing::CompanionFixture fixture;
  qv::testing::StandIn importer = fixture.install("importer");
  // An answer of a few kilobytes, like a page of a listing.
  qv::Json rows = qv::Json::array();
  for (int i = 0; i < 40; ++i)
    rows.push_back({{"id", i},
                    {"nome", "Conta de exemplo número " + std::to_string(i)},
                    {"saldo", 1234.5 + i},
                    {"ativa", i % 2 == 0}});
  importer.script(
      {{"stdin_lines", 1}, {"steps", {{{"out", qv::Json{{"itens", rows}}.dump() + "\n"}}}}});

  qv::Services services(fixture.paths());
  qv::CompanionManager manager(qv::testing::stand_in_manifest_text());
  services.app().companions = &manager;
  services.app().paths.dev_credential_helper.reset();
  const qv::Json body = {{"filtro", {{"ativa", true}}}, {"pagina", 1}};

  // The first run proves the companion (hashing it) once; that cost is not per request.
  if (!qv::desktop_api(services.app(), "POST", "/api/admin/contas", body)) {
    std::fprintf(stderr, "desktop_api failed against the stand-in\n");
    return 1;
  }
  std::vector<double> api_times;
  std::vector<double> bare_times;
  for (int i = 0; i < rounds; ++i) {
    auto start = Clock::now();
    if (!qv::desktop_api(services.app(), "POST", "/api/admin/contas", body)) return 1;
    api_times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    start = Clock::now();
    if (!bare_spawn_and_wait(importer.path().string())) return 1;
    bare_times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    importer.clear_runs();
  }
  const double api = median(api_times);
  const double bare = median(bare_times);
  const double ratio = api / bare;
  std::printf("rounds: %d\n", rounds);
  std::printf("bare spawn and wait, median: %.0f us\n", bare);
  std::printf("desktop_api, median: %.0f us\n", api);
  std::printf("ratio: %.3f (goal at most 1.2: %s)\n", ratio, ratio <= 1.2 ? "met" : "missed");
  return 0;
}
