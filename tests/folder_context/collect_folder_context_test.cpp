// Walks of real folder trees in temporary directories.

#include "folder_context/collect_folder_context.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <stdio.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <map>
#include <string>
#include <thread>

#include "common/text.h"
#include "folder_context/canonical_path.h"
#include "temp_tree.h"

namespace qv {
namespace {

using testing::TempTree;

// In order: the number of files, the UTF-16 units of the whole text, and the units kept from one
// file.
constexpr FolderLimits kDefaults{50, 200'000, 100'000};

// Adds 18 units to the path, 13 before it and 5 after it with the LF. The budget cases below
// depend on this length.
std::string header(const std::string& relative) { return "--- arquivo: " + relative + " ---\n"; }

// The skip counts by code, easier to compare than the ordered list.
std::map<std::string, std::uint64_t> counts(const FolderContextSummary& summary) {
  // Codes that did not occur are absent, not zero, so an expected map must leave them out.
  std::map<std::string, std::uint64_t> by_code;
  for (const auto& skip : summary.skipped)
    by_code[std::string(skip_reason_code(skip.reason))] = skip.count;
  return by_code;
}

// What every result must satisfy whatever the tree.
void expect_consistent(const FolderContextResult& result) {
  // The count is in UTF-16 units, not bytes, and covers the headers and closing LFs as well as the
  // file contents.
  EXPECT_EQ(result.summary.included_characters, utf16_length(result.text));
  std::uint64_t total = 0;
  for (const auto& skip : result.summary.skipped) {
    // A reason that never applied must not be listed with a zero.
    EXPECT_GT(skip.count, 0u);
    total += skip.count;
  }
  EXPECT_EQ(result.summary.skipped_total, total);
}

// Names sort by byte value, so "A.md" precedes "a.md" and "Sub0" precedes "sub". Inside sub, both
// files come before deep/x.txt although "deep" sorts ahead of their names. A.md also shows that
// the white space around a text is trimmed and one LF put after it.
TEST(CollectFolderContext, WalksFilesBeforeSubfoldersInNameOrder) {
  TempTree tree;
  tree.write("b.txt", "bê");
  tree.write("A.md", "  A maiúsculo\n\n");
  tree.write("a.md", "a minúsculo");
  tree.write("sub/notas.md", "notas");
  tree.write("sub/deep/x.txt", "fundo");
  tree.write("sub/z.csv", "1;2");
  tree.write("sub2/y.txt", "y");
  tree.write("Sub0/w.txt", "w");

  const auto result = collect_folder_context(tree.root(), kDefaults);
  const std::string expected = header("A.md") + "A maiúsculo\n" + header("a.md") + "a minúsculo\n" +
                               header("b.txt") + "bê\n" + header("Sub0/w.txt") + "w\n" +
                               header("sub/notas.md") + "notas\n" + header("sub/z.csv") + "1;2\n" +
                               header("sub/deep/x.txt") + "fundo\n" + header("sub2/y.txt") + "y\n";
  EXPECT_EQ(result.text, expected);
  EXPECT_EQ(result.summary.included_files, 8u);
  EXPECT_EQ(result.summary.truncated_files, 0u);
  EXPECT_TRUE(result.summary.skipped.empty());
  EXPECT_EQ(result.summary.limits, kDefaults);
  expect_consistent(result);
}

TEST(CollectFolderContext, EmptyRootAndUnreadableRoot) {
  TempTree tree;
  auto empty = collect_folder_context(tree.root(), kDefaults);
  EXPECT_EQ(empty.text, "");
  EXPECT_EQ(empty.summary.included_files, 0u);
  EXPECT_EQ(empty.summary.skipped_total, 0u);
  EXPECT_TRUE(empty.summary.skipped.empty());

  // A root that does not exist is reported as one unreadable folder, with a normal result and no
  // exception.
  auto missing = collect_folder_context(tree.root() / "sumiu", kDefaults);
  EXPECT_EQ(missing.text, "");
  EXPECT_EQ(counts(missing.summary), (std::map<std::string, std::uint64_t>{{"pasta_ilegivel", 1}}));
}

// Each case builds a small tree and names the counts it must give.
struct TreeCase {
  const char* name;
  std::function<void(TempTree&)> build;
  FolderLimits limits;
  // Compared as a whole map: a reason missing here fails the case if it turns up.
  std::map<std::string, std::uint64_t> skipped;
  std::string text;  // expected result text
  std::uint64_t truncated = 0;
};

void run_tree_cases(const std::vector<TreeCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh tree for each case keeps files of one case out of the counts of the next.
    TempTree tree;
    c.build(tree);
    const auto result = collect_folder_context(tree.root(), c.limits);
    EXPECT_EQ(counts(result.summary), c.skipped);
    EXPECT_EQ(result.text, c.text);
    EXPECT_EQ(result.summary.truncated_files, c.truncated);
    expect_consistent(result);
  }
}

TEST(CollectFolderContext, FileRules) {
  // U+1D11E takes four bytes in UTF-8 and two units in UTF-16, so a budget of one unit cannot hold
  // it and must not split it.
  const std::string clef = "\xF0\x9D\x84\x9E";
  run_tree_cases({
      {"extensions: case-insensitive; a leading dot alone is no extension",
       [](TempTree& t) {
         // The four unsupported names are ".md", "README", "foto.png" and "fim.". ".notas.md" is
         // read: a leading dot hides a folder from the walk but not a file.
         t.write(".notas.md", "oculto mas lido");
         t.write(".md", "sem extensão");
         t.write("README", "sem extensão");
         t.write("foto.png", "png");
         t.write("fim.", "ponto final");
         t.write("DADOS.CSV", "a,b");
         t.write("x.Txt", "misto");
       },
       kDefaults,
       {{"tipo_nao_suportado", 4}},
       header(".notas.md") + "oculto mas lido\n" + header("DADOS.CSV") + "a,b\n" + header("x.Txt") +
           "misto\n"},
      {"file-count limit: the second file is past it",
       [](TempTree& t) {
         t.write("a.txt", "um");
         t.write("b.txt", "dois");
         // The limit is already used up by a.txt, yet this file counts as an unsupported type, so
         // the type is judged before the file count.
         t.write("c.png", "not counted against the limit");
       },
       {1, 200'000, 100'000},
       {{"passou_do_teto_de_arquivos", 1}, {"tipo_nao_suportado", 1}},
       header("a.txt") + "um\n"},
      {"white space only is no text; invalid UTF-8 shows as replacement",
       [](TempTree& t) {
         // The em space lies outside ASCII, so a trim that knew just the ASCII white space would
         // take this file for text.
         t.write("branco.txt", " \n\t\r\n\xE2\x80\x83");  // ends with an em space
         t.write("vazio.md", "");
         // The byte E1 opens a three-byte sequence, but a space follows it, so that one byte
         // becomes one U+FFFD and the rest of the text stays.
         t.write("z.txt", "ol\xE1 mundo");
       },
       kDefaults,
       {{"sem_texto", 2}},
       header("z.txt") + "ol\xEF\xBF\xBD mundo\n"},
      {"per-file budget: first characters kept, file counted as truncated",
       [](TempTree& t) { t.write("a.txt", "0123456789"); },
       {50, 200'000, 4},
       {},
       header("a.txt") + "0123\n",
       1},
      {"a supplementary first character with budget 1 keeps nothing but is included",
       [clef](TempTree& t) { t.write("a.txt", clef + "abc"); },
       {50, 200'000, 1},
       {},
       header("a.txt") + "\n",
       1},
      // header("a.txt") is 23 units; with the closing LF a file needs more than 24 left.
      {"total budget: exactly header and LF left is past it",
       [](TempTree& t) { t.write("a.txt", "xyz"); },
       {50, 24, 100'000},
       {{"passou_do_teto_de_texto", 1}},
       ""},
      {"total budget: one unit more keeps one character",
       [](TempTree& t) { t.write("a.txt", "xyz"); },
       {50, 25, 100'000},
       {},
       header("a.txt") + "x\n",
       1},
      {"once the text budget is spent every further file is past it, even an unreadable PDF",
       [](TempTree& t) {
         // Of the 60 units the header takes 23 and the closing LF 1, which leaves 36 for the text.
         // The other three files then count as past the budget without a look at their contents:
         // d.md would otherwise have no text.
         t.write("a.txt", std::string(100, 'a'));
         t.write("b.txt", "b");
         t.write("c.pdf", "not a pdf");
         t.write("d.md", "   ");
       },
       {50, 60, 100'000},
       {{"passou_do_teto_de_texto", 3}},
       header("a.txt") + std::string(36, 'a') + "\n",
       1},
      {"invalid UTF-8 in a file name: read, header shows the replacement character",
       [](TempTree& t) { t.write("caf\xFF.txt", "café"); },
       kDefaults,
       {},
       header("caf\xEF\xBF\xBD.txt") + "café\n"},
      {"a backslash in a name is shown as a slash",
       [](TempTree& t) { t.write("a\\b.txt", "barra"); },
       kDefaults,
       {},
       header("a/b.txt") + "barra\n"},
      {"a FIFO with a text name is not read and does not block the walk",
       [](TempTree& t) {
         // Opening a FIFO for reading normally blocks until a writer comes, and none does here, so
         // a walk that opened it that way would hang the test.
         ASSERT_EQ(::mkfifo((t.root() / "fila.txt").c_str(), 0600), 0);
         t.write("z.txt", "depois");
       },
       kDefaults,
       {{"sem_permissao_de_leitura", 1}},
       header("z.txt") + "depois\n"},
  });
}

// With room for one file, b.txt still counts as too large and not as past the file count, while
// c.txt, at exactly the size limit, falls to the file count.
TEST(CollectFolderContext, SizeLimitComesBeforeTheFileCount) {
  TempTree tree;
  tree.write("a.txt", "primeiro");
  tree.sized("b.txt", FOLDER_FILE_SIZE_LIMIT + 1);
  tree.sized("c.txt", FOLDER_FILE_SIZE_LIMIT);
  const auto limited = collect_folder_context(tree.root(), {1, 200'000, 100'000});
  EXPECT_EQ(counts(limited.summary),
            (std::map<std::string, std::uint64_t>{{"arquivo_grande_demais", 1},
                                                  {"passou_do_teto_de_arquivos", 1}}));
  // A file of exactly the limit is read (its NUL bytes are text, cut to the budget).
  const auto all = collect_folder_context(tree.root(), {50, 200'000, 10});
  EXPECT_EQ(counts(all.summary),
            (std::map<std::string, std::uint64_t>{{"arquivo_grande_demais", 1}}));
  EXPECT_EQ(all.text,
            header("a.txt") + "primeiro\n" + header("c.txt") + std::string(10, '\0') + "\n");
  EXPECT_EQ(all.summary.truncated_files, 1u);
}

TEST(CollectFolderContext, FolderRules) {
  std::string chain;
  run_tree_cases({
      {"hidden and system folders are passed over, case-insensitively",
       [](TempTree& t) {
         // Each folder counts once as a hidden folder, and the file inside adds nothing to the
         // counts because the walk does not enter.
         for (const char* name :
              {".git", "Node_Modules", "System Volume Information", "__pycache__", "$RECYCLE.BIN"})
           t.write(std::string(name) + "/dentro.txt", "não lido");
         // The longer name shows that the whole folder name is compared, not its beginning.
         t.write("node_modules2/lido.txt", "lido");
       },
       kDefaults,
       {{"pasta_oculta", 5}},
       header("node_modules2/lido.txt") + "lido\n"},
      {"a folder name that is not valid UTF-8 is unreadable",
       [](TempTree& t) { t.write("pa\xFFsta/a.txt", "não lido"); },
       kDefaults,
       {{"pasta_ilegivel", 1}},
       ""},
      {"the folder at depth 12 is read, its subfolders are too deep",
       [](TempTree& t) {
         std::string path;
         for (int depth = 1; depth <= 13; ++depth) {
           path += "d" + std::to_string(depth) + "/";
           t.write(path + "f.txt", std::to_string(depth));
         }
         // Cutting the four characters of "d13/" leaves the path of d12, so .git lies at depth 13
         // beside d13. Both count as too deep, which shows that depth is judged before the hidden
         // names.
         t.write(path.substr(0, path.size() - 4) + ".git/x.txt", "too deep first");
       },
       kDefaults,
       {{"subpasta_profunda_demais", 2}},
       [] {
         // Each folder holds one file and one subfolder, and files come first, so the expected
         // text simply follows the depth from 1 to 12.
         std::string text, path;
         for (int depth = 1; depth <= 12; ++depth) {
           path += "d" + std::to_string(depth) + "/";
           text += header(path + "f.txt") + std::to_string(depth) + "\n";
         }
         return text;
       }()},
  });
}

// The five links counted as leading outside are the one to the outer file, the one to the root
// itself, the broken one, the cycle and dados/acima, whose "../.." climbs to the root's parent.
// The two unsupported types are sem-extensao and the link to it. Links to files inside are read
// under the link's own name, so the same content appears three times.
TEST(CollectFolderContext, LinksStayInsideTheRoot) {
  TempTree tree;
  tree.write("dados/origem.md", "conteúdo do alvo");
  tree.write("fora.txt", "segredo de fora", &tree.outside());
  tree.write("sem-extensao", "texto", &tree.root());
  tree.link("atalho.txt", tree.root() / "dados/origem.md");
  tree.link("atalho-pasta", tree.root() / "dados");
  tree.link("atalho-fora.txt", tree.outside() / "fora.txt");
  tree.link("atalho-raiz", tree.root());
  tree.link("atalho-quebrado.txt", tree.root() / "nada.txt");
  tree.link("ciclo.txt", tree.root() / "ciclo.txt");
  tree.link("relativo.md", "dados/origem.md");
  tree.link("sem-tipo.md", tree.root() / "sem-extensao");  // the target's name decides the type
  tree.link("dados/acima", "../..");

  const auto result = collect_folder_context(tree.root(), kDefaults);
  EXPECT_EQ(result.text, header("atalho.txt") + "conteúdo do alvo\n" + header("relativo.md") +
                             "conteúdo do alvo\n" + header("dados/origem.md") +
                             "conteúdo do alvo\n");
  EXPECT_EQ(
      counts(result.summary),
      (std::map<std::string, std::uint64_t>{
          {"atalho_de_pasta", 1}, {"atalho_para_fora_da_pasta", 5}, {"tipo_nao_suportado", 2}}));
  expect_consistent(result);
}

// Keeps exchanging two paths (one in the tree, one beside it) until stopped, so that an entry is
// a real one at one moment and a link the next.
class Swapper {
 public:
  Swapper(std::filesystem::path a, std::filesystem::path b)
      : a_(std::move(a)), b_(std::move(b)), thread_([this] {
          // RENAME_EXCHANGE swaps the two paths atomically, so neither name is missing at any
          // moment and the walk meets either the real entry or the link.
          while (!stop_.load())
            ::renameat2(AT_FDCWD, a_.c_str(), AT_FDCWD, b_.c_str(), RENAME_EXCHANGE);
        }) {}
  ~Swapper() {
    // The thread must be joined before the paths and the flag it uses are destroyed. The tree may
    // be left in either state.
    stop_ = true;
    thread_.join();
  }
  Swapper(const Swapper&) = delete;
  Swapper& operator=(const Swapper&) = delete;

 private:
  std::filesystem::path a_;
  std::filesystem::path b_;
  // Members are initialized in the order of declaration, so the flag and both paths must stay
  // above thread_, which starts using them at once.
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

TEST(CollectFolderContext, EntriesSwappedForLinksAfterTheListingAreNotFollowed) {
  struct Case {
    const char* name;
    // Builds the tree and returns the entry that the swapper trades with its stand-in beside the
    // root: a link of the same name pointing outside.
    std::function<std::filesystem::path(TempTree&)> build;
  };
  const Case cases[] = {
      {"a file swapped for a link to a file outside",
       [](TempTree& t) {
         t.write("notas.txt", "dentro");
         return t.root() / "notas.txt";
       }},
      {"a subfolder swapped for a link to a folder outside",
       [](TempTree& t) {
         t.write("sub/notas.txt", "dentro");
         return t.root() / "sub";
       }},
      {"a folder on a link's target path swapped for a link",
       [](TempTree& t) {
         // Here the link itself stays put and a folder in the middle of its target path changes,
         // so checking the target once and then opening it by path could end outside.
         t.write("alvo/notas.txt", "dentro");
         t.link("atalho.txt", t.root() / "alvo" / "notas.txt");
         return t.root() / "alvo";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempTree tree;
    const std::filesystem::path entry = c.build(tree);
    // Outside the root: the secret under the same names, and the link to swap in for the entry.
    tree.write("fora/notas.txt", "SEGREDO", &tree.outside());
    // The outer folder holds a file of the same name as the inner one, so a walk that followed the
    // swapped link would find it and show the secret.
    tree.write("fora/pasta/notas.txt", "SEGREDO", &tree.outside());
    const auto stand_in = tree.outside() / "troca";
    // The link must lead to the same kind of entry as the one it replaces: a folder for "sub" and
    // "alvo", a file for "notas.txt".
    std::filesystem::create_symlink(
        tree.outside() / "fora" / (std::filesystem::is_directory(entry) ? "pasta" : "notas.txt"),
        stand_in);

    // Declared after the tree, so it is destroyed first and the swapping has stopped before the
    // tree goes, also when an assertion leaves the test early.
    Swapper swapper(entry, stand_in);
    // The race has no fixed outcome, so the walk is repeated and the skip counts are not compared.
    // What must hold in each round is that the secret stays out and the summary adds up.
    for (int attempt = 0; attempt < 200; ++attempt) {
      const auto result = collect_folder_context(tree.root(), kDefaults);
      ASSERT_EQ(result.text.find("SEGREDO"), std::string::npos)
          << "attempt " << attempt << " read outside the root:\n"
          << result.text;
      expect_consistent(result);
    }
  }
}

// A file that grows past the size limit between its measuring and its reading is never held
// beyond the limit: it is read as it was measured, or it is too large.
TEST(CollectFolderContext, AFileThatGrowsPastTheLimitIsNotReadWhole) {
  TempTree tree;
  const auto path = tree.write("cresce.txt", "pequeno");
  const std::string small = header("cresce.txt") + "pequeno\n";
  for (int attempt = 0; attempt < 100; ++attempt) {
    SCOPED_TRACE(attempt);
    // Cuts the file back to the 7 bytes of "pequeno" after the previous round has grown it.
    std::filesystem::resize_file(path, 7);
    // Runs beside the walk, so the growth may fall before the measuring, between measuring and
    // reading, or after both. The join below keeps it from reaching into the next round.
    std::thread grower([&] { std::filesystem::resize_file(path, FOLDER_FILE_SIZE_LIMIT + 4096); });
    const auto result = collect_folder_context(tree.root(), kDefaults);
    grower.join();
    if (result.summary.included_files == 1) {
      EXPECT_EQ(result.text, small);
    } else {
      EXPECT_EQ(result.text, "");
      EXPECT_EQ(counts(result.summary),
                (std::map<std::string, std::uint64_t>{{"arquivo_grande_demais", 1}}));
    }
  }
}

// A repeat of the body is 6 units but 9 bytes, so a file has 9,000 units and takes 9,026 with its
// 25-unit header and the LF. 22 files use 198,572 units, the 23rd is cut to fit the remaining
// 1,428, and the other 37 are past the budget.
TEST(CollectFolderContext, DefaultLimitsBoundTheText) {
  TempTree tree;
  // 60 files of 9,000 units each, mixing supplementary characters so units differ from bytes.
  std::string body;
  for (int i = 0; i < 1500; ++i) body += "ab\xF0\x9F\x98\x80çd";
  for (int i = 0; i < 60; ++i) tree.write(fmt::format("f{:02}.txt", i), body);
  const auto result = collect_folder_context(tree.root(), kDefaults);
  EXPECT_LE(result.summary.included_characters, 200'000u);
  EXPECT_GT(result.summary.included_characters, 199'900u);
  EXPECT_EQ(result.summary.truncated_files, 1u);
  EXPECT_EQ(result.summary.included_files, 23u);
  EXPECT_EQ(counts(result.summary),
            (std::map<std::string, std::uint64_t>{{"passou_do_teto_de_texto", 37}}));
  expect_consistent(result);
}

// The two unreadable files are fechado.txt and sem-busca/dentro.txt, and the two unreadable
// folders are trancada and sem-busca/sub. The link in sem-busca points inside the root, but it
// cannot be resolved and so counts as leading outside.
TEST(CollectFolderContext, PermissionsBecomeSkips) {
  TempTree tree;
  tree.write("aberto.txt", "lido");
  chmod(tree.write("fechado.txt", "x").c_str(), 0);
  chmod(tree.write("fechado.png", "x").c_str(), 0);  // the type is judged first
  chmod(tree.folder("trancada").c_str(), 0);
  // A folder that can be listed but not entered: its entries' attributes cannot be read.
  tree.write("sem-busca/dentro.txt", "x");
  tree.folder("sem-busca/sub");
  tree.link("sem-busca/atalho.txt", tree.root() / "aberto.txt");
  // Set last, because creating entries in the folder needs the search permission that 0444 takes
  // away.
  chmod((tree.root() / "sem-busca").c_str(), 0444);

  bool ran_root = false;
  const bool applied = testing::run_where_permissions_apply([&] {
    const auto result = collect_folder_context(tree.root(), kDefaults);
    EXPECT_EQ(result.text, header("aberto.txt") + "lido\n");
    EXPECT_EQ(counts(result.summary),
              (std::map<std::string, std::uint64_t>{{"atalho_para_fora_da_pasta", 1},
                                                    {"pasta_ilegivel", 2},
                                                    {"sem_permissao_de_leitura", 2},
                                                    {"tipo_nao_suportado", 1}}));
    expect_consistent(result);

    // With the root itself closed, the one skip is the root, as for a missing folder, and nothing
    // beneath it is counted.
    chmod(tree.root().c_str(), 0);
    const auto closed = collect_folder_context(tree.root(), kDefaults);
    EXPECT_EQ(closed.text, "");
    EXPECT_EQ(counts(closed.summary),
              (std::map<std::string, std::uint64_t>{{"pasta_ilegivel", 1}}));
    // Reached at the end of the callback, so the check after the call notices a callback that was
    // reported as applied but did not run through.
    ran_root = true;
  });
  // Permission bits do not hold back a privileged user such as root, so the expected skips could
  // not occur there and the test is skipped instead of failing.
  if (!applied) GTEST_SKIP() << "permission bits do not apply to this process";
  EXPECT_TRUE(ran_root);
}

}  // namespace
}  // namespace qv
