// The program's start-up against a bare WebKitGTK window that shows the same page from the same
// scheme: time from process start to the page's first paint on screen, and resident memory of the
// whole process tree (the program and its web processes) at rest. Prints both as ratios; the goal
// is at most 1.2 for each.
//
// Each program has a private home of its own, warmed by one run, and both share one private X
// server; first paint is the moment the centre of the window shows the page's background colour.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "display_session.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using qv::e2e::Child;

namespace {

constexpr int kRounds = 7;
constexpr auto kRest = std::chrono::seconds(3);
constexpr auto kPaintLimit = std::chrono::seconds(30);
// The fixture page's background, #0a1411.
constexpr unsigned long kPageRed = 0x0a, kPageGreen = 0x14, kPageBlue = 0x11;

struct Sample {
  double first_paint_seconds = 0;
  double rss_mib = 0;
  double pss_mib = 0;
};

bool centre_shows_page(Display* display) {
  const int screen = DefaultScreen(display);
  const int x = DisplayWidth(display, screen) / 2;
  const int y = DisplayHeight(display, screen) / 2;
  XImage* image = XGetImage(display, RootWindow(display, screen), x, y, 1, 1, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  return ((pixel >> 16) & 0xff) == kPageRed && ((pixel >> 8) & 0xff) == kPageGreen &&
         (pixel & 0xff) == kPageBlue;
}

std::vector<pid_t> process_tree(pid_t root) {
  std::map<pid_t, std::vector<pid_t>> children;
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const auto close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(text.substr(close + 2));
    char state;
    pid_t parent;
    rest >> state >> parent;
    children[parent].push_back(std::stoi(name));
  }
  std::vector<pid_t> tree{root};
  for (std::size_t i = 0; i < tree.size(); ++i)
    for (pid_t child : children[tree[i]]) tree.push_back(child);
  return tree;
}

// Kibibytes of a "Name:   123 kB" line of a /proc file.
double field_kib(const fs::path& file, const std::string& name) {
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(name + ":", 0) == 0) return std::stod(line.substr(name.size() + 1));
  return 0;
}

std::optional<Sample> measure(const fs::path& program, const std::vector<std::string>& args,
                              const fs::path& home, const std::string& display_name,
                              Display* display) {
  const auto environment = qv::e2e::private_home(home, display_name);
  std::vector<std::string> argv{program.string()};
  argv.insert(argv.end(), args.begin(), args.end());
  const auto start = Clock::now();
  Child child(argv, environment, home / "output.log");
  while (!centre_shows_page(display)) {
    if (Clock::now() - start > kPaintLimit || child.wait_for(std::chrono::milliseconds(0))) {
      std::fprintf(stderr, "%s never painted its page\n", program.c_str());
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  Sample sample;
  sample.first_paint_seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::this_thread::sleep_for(kRest);
  for (pid_t pid : process_tree(child.pid())) {
    const fs::path proc = fs::path("/proc") / std::to_string(pid);
    sample.rss_mib += field_kib(proc / "status", "VmRSS") / 1024;
    sample.pss_mib += field_kib(proc / "smaps_rollup", "Pss") / 1024;
  }
  child.stop();
  // The window must be gone before the next run looks at the screen.
  while (centre_shows_page(display)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return sample;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  const fs::path bin = QV_BIN_DIR;
  const fs::path program = bin / "quorvane-desktop-fixture";
  const fs::path bare = bin / "bench-shell-bare";
  qv::e2e::VirtualDisplay server;
  Display* display = XOpenDisplay(server.display().c_str());
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open the private display\n");
    return 1;
  }

  // Each program keeps its home across its runs, as a user's does; one run first fills the
  // caches that a first start ever builds (fonts, media registry, web view storage).
  qv::e2e::TempFolder program_home("qv-shell-bench"), bare_home("qv-shell-bench-bare");
  if (!measure(program, {}, program_home.path(), server.display(), display) ||
      !measure(bare, {}, bare_home.path(), server.display(), display))
    return 1;
  std::vector<Sample> ours, theirs;
  // Alternate, so that a slower moment of the machine touches both alike.
  for (int round = 0; round < kRounds; ++round) {
    auto a = measure(program, {}, program_home.path(), server.display(), display);
    auto b = measure(bare, {}, bare_home.path(), server.display(), display);
    if (!a || !b) return 1;
    ours.push_back(*a);
    theirs.push_back(*b);
  }
  XCloseDisplay(display);

  auto pick = [](const std::vector<Sample>& samples, double Sample::*field) {
    std::vector<double> values;
    for (const auto& s : samples) values.push_back(s.*field);
    return median(values);
  };
  const double paint = pick(ours, &Sample::first_paint_seconds);
  const double bare_paint = pick(theirs, &Sample::first_paint_seconds);
  const double rss = pick(ours, &Sample::rss_mib);
  const double bare_rss = pick(theirs, &Sample::rss_mib);
  const double pss = pick(ours, &Sample::pss_mib);
  const double bare_pss = pick(theirs, &Sample::pss_mib);
  std::printf(
      "%s",
      fmt::format("median of {} runs each, page from the embedded fixture front end\n", kRounds)
          .c_str());
  std::printf(
      "%s",
      fmt::format("first paint   program {:.3f} s   bare {:.3f} s   ratio {:.2f} (goal <= 1.2)\n",
                  paint, bare_paint, paint / bare_paint)
          .c_str());
  std::printf(
      "%s",
      fmt::format("resident      program {:.1f} MiB bare {:.1f} MiB ratio {:.2f} (goal <= 1.2)\n",
                  rss, bare_rss, rss / bare_rss)
          .c_str());
  std::printf("%s", fmt::format("proportional  program {:.1f} MiB bare {:.1f} MiB ratio {:.2f}\n",
                                pss, bare_pss, pss / bare_pss)
                        .c_str());
  return 0;
}
