// Folder context scan against the plain tools doing the same reading: `cat` over the text files
// and `pdftotext` over the PDFs. Prints each time and the ratios; exits 1 when a ratio is above
// its goal (1.5 for text, 1.1 for PDF).
//
//   folder_context_bench [--keep DIR]   (DIR: generate the tree there and leave it)

#include <fcntl.h>
#include <fmt/format.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "folder_context/collect_folder_context.h"
#include "tiny_pdf.h"

// Generates text files and PDFs in two separate subtrees, so that each kind can be scanned alone
// and set against its own tool. generate returns the paths it wrote, and cat and pdftotext are
// started on exactly those, while qv::collect_folder_context walks the folders itself. Both sides
// go through median_ms, and each scan's counts are checked so that skipped files cannot pass for
// speed. Exit status 2 marks a setup, scan or tool failure, as distinct from 1 for a missed goal.
extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kTextFiles = 5000;
constexpr int kPdfFiles = 50;
constexpr int kRounds = 7;
constexpr double kTextGoal = 1.5;
constexpr double kPdfGoal = 1.1;

// No limit the generated tree can reach, so every file is read and extracted.
constexpr qv::FolderLimits kUnlimited{1'000'000, 1'000'000'000'000, 1'000'000'000};

// Many of the words have accented letters, which take two bytes each in UTF-8, so the scan does
// not meet plain ASCII only.
const std::vector<std::string> kWords = {
    "venda",   "anúncio",  "preço", "estoque", "relatório", "cliente", "pedido", "frete",
    "margem",  "promoção", "ação",  "média",   "conta",     "período", "custo",  "devolução",
    "análise", "campanha", "marca", "item",    "mês",       "taxa",    "lucro",  "reposição"};

std::string paragraph(std::mt19937& random, std::size_t words) {
  std::string text;
  for (std::size_t i = 0; i < words; ++i) {
    text += kWords[random() % kWords.size()];
    // Every twelfth word ends a line and the others are followed by a space, so fewer than twelve
    // words give a single line with a trailing space.
    text += (i % 12 == 11) ? ".\n" : " ";
  }
  return text;
}

// The paths are kept as strings because they become program arguments; the byte totals serve only
// the printed summary.
struct Tree {
  std::vector<std::string> text_files;
  std::vector<std::string> pdf_files;
  std::uint64_t text_bytes = 0;
  std::uint64_t pdf_bytes = 0;
};

// 5,000 text files of 1 to 8 KiB spread over 10 × 10 nested folders, and 50 PDFs of ten pages.
Tree generate(const fs::path& base) {
  Tree tree;
  // A fixed seed, with the generator's raw output reduced by remainders, gives the same names and
  // text on every run.
  std::mt19937 random(20240611);
  const char* extensions[] = {"txt", "md", "csv"};
  for (int i = 0; i < kTextFiles; ++i) {
    // File 1234 goes to area04/lote03 as nota1234.md: 1234 % 10 is 4, 123 % 10 is 3 and 1234 % 3
    // is 1. Each of the 100 folders gets 50 files.
    const fs::path folder =
        base / "texto" / fmt::format("area{:02}", i % 10) / fmt::format("lote{:02}", (i / 10) % 10);
    fs::create_directories(folder);
    const fs::path file = folder / fmt::format("nota{:04}.{}", i, extensions[i % 3]);
    const std::string body = paragraph(random, 100 + random() % 800);
    // The temporary stream closes at the end of the statement, so the file is complete before
    // anything reads it.
    std::ofstream(file, std::ios::binary) << body;
    tree.text_files.push_back(file.string());
    tree.text_bytes += body.size();
  }
  for (int i = 0; i < kPdfFiles; ++i) {
    const fs::path folder = base / "pdf" / fmt::format("pasta{}", i % 5);
    fs::create_directories(folder);
    qv::testing::TinyPdfOptions options;
    // Drops any pages the options start with, so that the document has just the ten added below.
    options.pages.clear();
    for (int page = 0; page < 10; ++page) {
      std::vector<std::string> lines;
      // Eleven words stay below the twelfth that would bring a line break, so each entry is one
      // line; the next loop cuts its trailing space.
      for (int line = 0; line < 50; ++line) lines.push_back(paragraph(random, 11));
      for (auto& line : lines) line.pop_back();
      options.pages.push_back(std::move(lines));
    }
    const std::string pdf = qv::testing::make_pdf(options);
    const fs::path file = folder / fmt::format("relatorio{:02}.pdf", i);
    std::ofstream(file, std::ios::binary) << pdf;
    tree.pdf_files.push_back(file.string());
    tree.pdf_bytes += pdf.size();
  }
  return tree;
}

// Runs a program with its output thrown away and waits for it.
void run_quietly(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  // The pointers borrow the strings in argv, which stay alive until this function returns. The
  // cast only satisfies the signature of posix_spawnp.
  for (const auto& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  // Looks the program up in PATH and returns an error number instead of setting errno.
  const int failed = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed != 0) {
    fmt::print(stderr, "cannot start {}\n", argv[0]);
    std::exit(2);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // A program that could not be executed may show up only here, as a child that exited with 127.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    fmt::print(stderr, "{} failed\n", argv[0]);
    std::exit(2);
  }
}

// Median wall time in milliseconds over the rounds, after one warm-up run.
double median_ms(const std::function<void()>& work) {
  work();
  std::vector<double> times;
  for (int round = 0; round < kRounds; ++round) {
    const auto start = std::chrono::steady_clock::now();
    work();
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::sort(times.begin(), times.end());
  // With seven sorted times this is index 3, with three on either side.
  return times[times.size() / 2];
}

// Called inside the timed work, so the warm-up and every round are checked, not just one scan.
void expect_included(const qv::FolderContextResult& result, std::uint64_t files) {
  if (result.summary.included_files != files || result.summary.skipped_total != 0) {
    fmt::print(stderr, "scan included {} files and skipped {}, expected {} and 0\n",
               result.summary.included_files, result.summary.skipped_total, files);
    std::exit(2);
  }
}

}  // namespace

int main(int argc, char** argv) {
  fs::path base;
  bool keep = false;
  if (argc == 3 && std::string(argv[1]) == "--keep") {
    // A second run on the same folder overwrites the same file names, so the expected counts still
    // hold.
    base = argv[2];
    keep = true;
    fs::create_directories(base);
  } else {
    std::string pattern = (fs::temp_directory_path() / "qv-folder-bench-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) return 2;
    base = pattern;
  }
  // The folder has to exist for canonical to resolve it, so this follows both branches. Scans and
  // tools then use the same path without symbolic links.
  base = fs::canonical(base);
  const Tree tree = generate(base);
  fmt::print("tree: {} text files ({:.1f} MiB), {} PDFs ({:.1f} MiB)\n", tree.text_files.size(),
             tree.text_bytes / 1048576.0, tree.pdf_files.size(), tree.pdf_bytes / 1048576.0);

  const double scan_text = median_ms(
      [&] { expect_included(qv::collect_folder_context(base / "texto", kUnlimited), kTextFiles); });
  std::vector<std::string> cat = {"cat"};
  // All paths go into one command, so cat is started once per run.
  cat.insert(cat.end(), tree.text_files.begin(), tree.text_files.end());
  const double cat_text = median_ms([&] { run_quietly(cat); });

  const double scan_pdf = median_ms(
      [&] { expect_included(qv::collect_folder_context(base / "pdf", kUnlimited), kPdfFiles); });
  const double pdftotext = median_ms([&] {
    // pdftotext takes one document at a time, so its time includes 50 process starts. The "-"
    // sends the text to standard output; without it, text files would appear beside the PDFs.
    for (const auto& file : tree.pdf_files) run_quietly({"pdftotext", file, "-"});
  });

  const double text_ratio = scan_text / cat_text;
  const double pdf_ratio = scan_pdf / pdftotext;
  fmt::print("text: scan {:.1f} ms, cat {:.1f} ms, ratio {:.2f} (goal at most {})\n", scan_text,
             cat_text, text_ratio, kTextGoal);
  fmt::print("pdf:  scan {:.1f} ms, pdftotext {:.1f} ms, ratio {:.2f} (goal at most {})\n",
             scan_pdf, pdftotext, pdf_ratio, kPdfGoal);

  if (!keep) fs::remove_all(base);
  // Both goals must hold, and the unrounded ratios are compared.
  return (text_ratio <= kTextGoal && pdf_ratio <= kPdfGoal) ? 0 : 1;
}
