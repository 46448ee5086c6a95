// The first resolve of an 86 MB companion (metadata, then SHA-256 of the whole file) against
// `sha256sum` of the same file, both from the page cache. Prints the ratio; the goal is at most
// 1.1.

#include <fmt/format.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/json.h"
#include "companions/companion_manager.h"
#include "companions/locate.h"
#include "dispatch/app.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// Fills a temporary install folder with one pseudo-random companion, takes its digest from
// sha256sum and writes a manifest that carries that digest. Each round then times
// qv::resolve_companion on a new manager, followed by sha256sum on the same file, and the fastest
// time of each side goes into the ratio. A failed step ends the program with status 1, while a
// missed goal only changes the printed word.
constexpr std::uint64_t kCompanionBytes = 90096640;
constexpr int kRounds = 7;

void write_companion(const fs::path& path) {
  std::vector<char> block(1 << 20);
  unsigned state = 12345;
  std::ofstream out(path, std::ios::binary);
  // The size is 85 full blocks of 1 MiB plus a last write of 967,680 bytes, so n is below the
  // block size only on the final pass.
  for (std::uint64_t left = kCompanionBytes; left > 0;) {
    for (auto& b : block) {
      state = state * 1103515245u + 12345u;
      // The top byte is used because the low bits of such a generator repeat after very few steps;
      // the lowest one simply alternates.
      b = static_cast<char>(state >> 24);
    }
    const auto n = static_cast<std::size_t>(std::min<std::uint64_t>(left, block.size()));
    out.write(block.data(), static_cast<std::streamsize>(n));
    left -= n;
  }
}

std::string run_sha256sum(const fs::path& path) {
  FILE* pipe = ::popen(("sha256sum '" + path.string() + "'").c_str(), "r");
  char line[256] = {};
  // A file that sha256sum cannot read gives no line on standard output, so fgets returns null and
  // the run stops here.
  if (pipe == nullptr || std::fgets(line, sizeof line, pipe) == nullptr) std::exit(1);
  ::pclose(pipe);
  // The line starts with 64 hex digits, followed by the file name.
  return std::string(line).substr(0, 64);
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main() {
  std::string pattern = (fs::temp_directory_path() / "qv-resolve-bench-XXXXXX").string();
  // mkdtemp replaces the X characters inside the string itself, so root must be built from pattern
  // after this call.
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path root = pattern;
  // The parts "dados" and "bench" must match the local_data_dir and identifier set on the app in
  // each round.
  const fs::path folder = root / "dados" / "bench" / "componentes";
  fs::create_directories(folder);
  write_companion(folder / "Quorvane-Importador.exe");
  const std::string digest = run_sha256sum(folder / "Quorvane-Importador.exe");  // warms the cache

  // The sha256 and bytes entries must describe the file just written, or the companion would not
  // be accepted.
  const std::string manifest = qv::write_json(qv::Json{{"baseUrl", "https://release.test/"},
                                                       {"companions",
                                                        {{{"key", "importer"},
                                                          {"label", "Componente de conexão"},
                                                          {"exe", "Quorvane-Importador.exe"},
                                                          {"sha256", digest},
                                                          {"bytes", kCompanionBytes},
                                                          {"payload", "Quorvane-Importador.exe.br"},
                                                          {"payloadSha256", std::string(64, '0')},
                                                          {"payloadBytes", 22992662}}}}});

  double best_resolve = 1e9, best_tool = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    // A new manager for each round keeps every timed resolve a first one. It is declared before
    // app, which points to it, and so outlives it.
    qv::CompanionManager manager(manifest);
    (void)manager.get_companion_manifest();  // the manifest is not what is measured
    qv::App app;
    app.paths.local_data_dir = root / "dados";
    app.identifier = "bench";
    app.companions = &manager;

    auto start = Clock::now();
    auto found = qv::resolve_companion(app, "importer");
    best_resolve = std::min(best_resolve, seconds_since(start));
    // There are two layers to test: the call can fail, or it can succeed without a companion.
    if (!found || !*found) {
      std::fputs("the companion was not accepted\n", stderr);
      return 1;
    }

    start = Clock::now();
    if (run_sha256sum(folder / "Quorvane-Importador.exe") != digest) return 1;
    best_tool = std::min(best_tool, seconds_since(start));
  }
  fs::remove_all(root);

  const double ratio = best_resolve / best_tool;
  fmt::print("first resolve of an 86 MB companion: {:.1f} ms\n", best_resolve * 1e3);
  fmt::print("sha256sum of the same file:          {:.1f} ms\n", best_tool * 1e3);
  // The unrounded ratio decides, so 1.104 prints as 1.10 and still counts as missed.
  fmt::print("ratio {:.2f} (goal at most 1.1): {}\n", ratio, ratio <= 1.1 ? "met" : "missed");
  return 0;
}
