// The program's start-up against a bare WebKitGTK window that shows the shell's fixture page from
// the same scheme: time from process start to first paint on screen, and resident memory of the
// whole process tree (the program and its web processes) at rest. Two comparisons, each printed as
// ratios against the same bare window:
//   - the program with the fixture page (goals: at most 1.2 for each);
//   - the program with the built page, signed out, to the sign-in card's first paint (goals: at
//     most 1.3 for start-up, 1.2 for memory).
//
// Each program has a private home of its own, warmed by one run, and all share one private X
// server. The fixture page's first paint is the moment the centre of the window shows its
// background colour; the sign-in card's, the moment two columns inside the card show its colour.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/app_config.h"
#include "display_session.h"
#include "installed_companions.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using qv::e2e::Child;

namespace {

constexpr int kRounds = 7;
constexpr auto kRest = std::chrono::seconds(3);
constexpr auto kPaintLimit = std::chrono::seconds(30);
// The fixture page's background, #0a1411.
constexpr unsigned long kPageRed = 0x0a, kPageGreen = 0x14, kPageBlue = 0x11;

// The sign-in card's surface, #fefdfb, as the light theme draws it.
constexpr unsigned long kCardRed = 0xfe, kCardGreen = 0xfd, kCardBlue = 0xfb;
// The card is centred and 384 px wide, with 24 px of padding, and shakes by 4 px when drawn: these
// columns lie in its left and right padding. They are taller than the importer gate's card, so
// that card never passes for this one.
constexpr int kCardColumnsFromCentre[] = {-180, 180};
constexpr int kCardColumnHalfHeight = 140;

struct ProcessMemory {
  std::string name;
  double rss_mib = 0;
  double pss_mib = 0;
};

struct Sample {
  double first_paint_seconds = 0;
  double rss_mib = 0;
  double pss_mib = 0;
  // Each process of the tree: where the memory is.
  std::vector<ProcessMemory> processes;
};

bool is_colour(unsigned long pixel, unsigned long red, unsigned long green, unsigned long blue) {
  return ((pixel >> 16) & 0xff) == red && ((pixel >> 8) & 0xff) == green && (pixel & 0xff) == blue;
}

// True when every pixel of the rectangle, given from the screen's centre, has the colour.
bool region_shows(Display* display, int dx, int dy, int width, int height, unsigned long red,
                  unsigned long green, unsigned long blue) {
  const int screen = DefaultScreen(display);
  const int x = DisplayWidth(display, screen) / 2 + dx;
  const int y = DisplayHeight(display, screen) / 2 + dy;
  XImage* image =
      XGetImage(display, RootWindow(display, screen), x, y, width, height, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  bool all = true;
  for (int row = 0; row < height && all; ++row)
    for (int column = 0; column < width && all; ++column)
      all = is_colour(XGetPixel(image, column, row), red, green, blue);
  XDestroyImage(image);
  return all;
}

bool centre_shows_page(Display* display) {
  return region_shows(display, 0, 0, 1, 1, kPageRed, kPageGreen, kPageBlue);
}

bool columns_show_sign_in_card(Display* display) {
  for (int dx : kCardColumnsFromCentre)
    if (!region_shows(display, dx, -kCardColumnHalfHeight, 1, 2 * kCardColumnHalfHeight + 1,
                      kCardRed, kCardGreen, kCardBlue))
      return false;
  return true;
}

// What one program is, and how its first paint shows.
struct Subject {
  fs::path program;
  fs::path home;
  bool (*painted)(Display*);
};

// The installed companions of a signed-out user; the zero bytes after the script stay sparse.
void install_companions(const fs::path& home) {
  const fs::path folder = home / "data" / std::string(qv::APP_IDENTIFIER) / "componentes";
  fs::create_directories(folder);
  for (const auto& companion : qv::bench::kInstalledCompanions) {
    const fs::path file = folder / companion.exe;
    std::ofstream(file, std::ios::binary) << qv::bench::kSignedOutCompanion;
    fs::resize_file(file, companion.bytes);
    fs::permissions(file, fs::perms::owner_all, fs::perm_options::add);
  }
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

std::optional<Sample> measure(const Subject& subject, const std::string& display_name,
                              Display* display) {
  const auto environment = qv::e2e::private_home(subject.home, display_name);
  const auto start = Clock::now();
  Child child({subject.program.string()}, environment, subject.home / "output.log");
  while (!subject.painted(display)) {
    if (Clock::now() - start > kPaintLimit || child.wait_for(std::chrono::milliseconds(0))) {
      std::fprintf(stderr, "%s never painted its page\n", subject.program.c_str());
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  Sample sample;
  sample.first_paint_seconds = std::chrono::duration<double>(Clock::now() - start).count();
  std::this_thread::sleep_for(kRest);
  for (pid_t pid : process_tree(child.pid())) {
    const fs::path proc = fs::path("/proc") / std::to_string(pid);
    ProcessMemory process;
    std::getline(std::ifstream(proc / "comm"), process.name);
    process.rss_mib = field_kib(proc / "status", "VmRSS") / 1024;
    process.pss_mib = field_kib(proc / "smaps_rollup", "Pss") / 1024;
    sample.rss_mib += process.rss_mib;
    sample.pss_mib += process.pss_mib;
    sample.processes.push_back(std::move(process));
  }
  child.stop();
  // The window must be gone before the next run looks at the screen.
  while (subject.painted(display)) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return sample;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Median of each field over one program's runs.
Sample median_sample(const std::vector<Sample>& samples) {
  auto pick = [&samples](double Sample::*field) {
    std::vector<double> values;
    for (const auto& s : samples) values.push_back(s.*field);
    return median(values);
  };
  // The processes of the run whose resident total is the median.
  const Sample median_run =
      *std::min_element(samples.begin(), samples.end(),
                        [rss = pick(&Sample::rss_mib)](const Sample& a, const Sample& b) {
                          return std::abs(a.rss_mib - rss) < std::abs(b.rss_mib - rss);
                        });
  return {pick(&Sample::first_paint_seconds), pick(&Sample::rss_mib), pick(&Sample::pss_mib),
          median_run.processes};
}

void report(const char* heading, const Sample& ours, const Sample& bare, const char* paint_goal,
            const char* memory_goal) {
  fmt::print("{}\n", heading);
  fmt::print("  first paint   program {:.3f} s   bare {:.3f} s   ratio {:.2f} (goal <= {})\n",
             ours.first_paint_seconds, bare.first_paint_seconds,
             ours.first_paint_seconds / bare.first_paint_seconds, paint_goal);
  fmt::print("  resident      program {:.1f} MiB bare {:.1f} MiB ratio {:.2f} (goal <= {})\n",
             ours.rss_mib, bare.rss_mib, ours.rss_mib / bare.rss_mib, memory_goal);
  fmt::print("  proportional  program {:.1f} MiB bare {:.1f} MiB ratio {:.2f}\n", ours.pss_mib,
             bare.pss_mib, ours.pss_mib / bare.pss_mib);
  for (const auto* side : {&ours, &bare})
    for (const auto& process : side->processes)
      fmt::print("    {:<7} {:<16} resident {:6.1f} MiB  proportional {:6.1f} MiB\n",
                 side == &ours ? "program" : "bare", process.name, process.rss_mib,
                 process.pss_mib);
}

}  // namespace

int main() {
  const fs::path bin = QV_BIN_DIR;
  qv::e2e::VirtualDisplay server;
  Display* display = XOpenDisplay(server.display().c_str());
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open the private display\n");
    return 1;
  }

  // Each program keeps its home across its runs, as a user's does; one run first fills the
  // caches that a first start ever builds (fonts, media registry, web view storage).
  qv::e2e::TempFolder fixture_home("qv-shell-bench"), bare_home("qv-shell-bench-bare"),
      built_home("qv-shell-bench-built-page");
  enum { kFixtureProgram, kBare, kBuiltPage };
  std::vector<Subject> subjects{
      {bin / "quorvane-desktop-fixture", fixture_home.path(), centre_shows_page},
      {bin / "bench-shell-bare", bare_home.path(), centre_shows_page}};
#ifdef QV_BENCH_BUILT_PAGE
  install_companions(built_home.path());
  subjects.push_back(
      {bin / "bench-shell-built-page", built_home.path(), columns_show_sign_in_card});
#endif
  for (const auto& subject : subjects)
    if (!measure(subject, server.display(), display)) return 1;
  std::vector<std::vector<Sample>> samples(subjects.size());
  // Alternate, so that a slower moment of the machine touches all alike.
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t i = 0; i < subjects.size(); ++i) {
      auto sample = measure(subjects[i], server.display(), display);
      if (!sample) return 1;
      samples[i].push_back(*sample);
    }
  }
  XCloseDisplay(display);

  const Sample bare = median_sample(samples[kBare]);
  fmt::print("median of {} runs each; the bare window shows the embedded fixture page\n", kRounds);
  report("program with the fixture page, to the page's first paint:",
         median_sample(samples[kFixtureProgram]), bare, "1.2", "1.2");
  if (samples.size() > kBuiltPage)
    report("program with the built page (web/dist), signed out, to the sign-in card's first paint:",
           median_sample(samples[kBuiltPage]), bare, "1.3", "1.2");
  else
    fmt::print("web/dist was not built: no comparison of the program with the built page\n");
  return 0;
}
