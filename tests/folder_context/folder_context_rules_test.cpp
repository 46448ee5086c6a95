// The pure rules of the folder walk: UTF-16 budgets, name order, the root test and skip order.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "folder_context/dir_listing.h"
#include "folder_context/inside_root.h"
#include "folder_context/skip_reason.h"
#include "folder_context/utf16_budget.h"

namespace qv {
namespace {

// Each row gives a UTF-8 text and a budget counted in UTF-16 units, so byte length, character
// count and budget can all differ. A character that would cross the budget is dropped whole, and
// the cut ends there.
TEST(Utf16Budget, TruncatesWithoutSplittingCharacters) {
  struct Case {
    const char* name;
    std::string text;
    std::uint64_t budget;
    std::string kept;
    bool truncated;
    std::uint64_t units;
  };
  // Four bytes in UTF-8 but a surrogate pair in UTF-16, which makes it the one character here that
  // a budget could fall in the middle of.
  const std::string clef = "\xF0\x9D\x84\x9E";  // U+1D11E, two UTF-16 units
  // With "a" plus the clef and a budget of 2, the letter takes 1 unit and the clef would bring the
  // total to 3, so just "a" is kept and one unit of the budget stays unspent. A text that exactly
  // fills its budget does not count as truncated, and neither does an empty one.
  const Case cases[] = {
      {"ten characters, budget 4", "0123456789", 4, "0123", true, 4},
      {"fits exactly", "0123", 4, "0123", false, 4},
      {"empty text", "", 1, "", false, 0},
      {"accented letters are one unit each", "ação", 3, "açã", true, 3},
      {"supplementary first character, budget 1: nothing kept", clef + "abc", 1, "", true, 0},
      {"supplementary character fits in 2", clef + "abc", 2, clef, true, 2},
      {"budget stops before a supplementary character", "a" + clef, 2, "a", true, 1},
      {"supplementary counted as 2 when everything fits", "a" + clef, 3, "a" + clef, false, 3},
      {"three-byte character is one unit", "\xE2\x82\xAC\xE2\x82\xAC", 1, "\xE2\x82\xAC", true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto cut = truncate_utf16(c.text, c.budget);
    EXPECT_EQ(cut.kept, c.kept);
    EXPECT_EQ(cut.truncated, c.truncated);
    EXPECT_EQ(cut.units, c.units);
    // Recounting the kept text ties the two functions together: the reported units describe what
    // was kept, neither the budget nor the length of the whole input.
    EXPECT_EQ(count_utf16_units(cut.kept), c.units);
  }
}

TEST(Utf16Budget, CountsCodeUnits) {
  EXPECT_EQ(count_utf16_units(""), 0u);
  EXPECT_EQ(count_utf16_units("abc"), 3u);
  EXPECT_EQ(count_utf16_units("não"), 3u);
  // Five bytes and two characters, yet three units: two for the supplementary character and one
  // for the exclamation mark.
  EXPECT_EQ(count_utf16_units("\xF0\x9F\x98\x80!"), 3u);  // U+1F600 then "!"
}

TEST(EntryOrder, ByteOrderOfNames) {
  // The names are chosen so that numeric, case-insensitive or locale-aware sorting would each give
  // a different result from plain byte order.
  std::vector<std::string> names = {"b.txt", "a.md",  "A.md", "ab", "a",
                                    "Z",     "é.txt", "_x",   "10", "9"};
  std::sort(names.begin(), names.end(), compare_entry_names);
  // "10" precedes "9" because '1' is below '9'; capitals come before the underscore and the
  // underscore before small letters. "a" leads as a prefix of the others, "a.md" beats "ab"
  // because '.' is below 'b', and "é" comes last since its first UTF-8 byte is above all ASCII.
  const std::vector<std::string> expected = {"10", "9",    "A.md", "Z",     "_x",
                                             "a",  "a.md", "ab",   "b.txt", "é.txt"};
  EXPECT_EQ(names, expected);
  // std::sort needs a strict order, so a name must not compare as less than itself.
  EXPECT_FALSE(compare_entry_names("a", "a"));
}

TEST(InsideRoot, ComponentsCompareApartFromAsciiCase) {
  struct Case {
    const char* name;
    const char* target;
    const char* root;
    bool inside;
  };
  // Whole components are compared, which is why "docs2" is not below "docs" although the strings
  // share a prefix. The root does not count as inside itself. Case folding stops at ASCII: "Ação"
  // and "AÇÃO" still differ in their accented letters. Bytes that are not valid UTF-8 all turn
  // into the same replacement text, so 0xFF and 0xFE match.
  const Case cases[] = {
      {"file below the root", "/home/ana/docs/a.txt", "/home/ana/docs", true},
      {"deeper below", "/home/ana/docs/x/y/z.md", "/home/ana/docs", true},
      {"the root itself", "/home/ana/docs", "/home/ana/docs", false},
      {"sibling sharing a prefix of the name", "/home/ana/docs2/a.txt", "/home/ana/docs", false},
      {"parent of the root", "/home/ana", "/home/ana/docs", false},
      {"elsewhere", "/etc/passwd", "/home/ana/docs", false},
      {"differs only in ASCII case", "/home/ana/DOCS/a.txt", "/home/ana/docs", true},
      {"non-ASCII case difference is not ignored", "/home/ana/Ação/a.txt", "/home/ana/AÇÃO", false},
      {"everything is below the file system root", "/etc", "/", true},
      {"invalid bytes compare as replacement text", "/r/\xFF/a", "/r/\xFE", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_inside_root(c.target, c.root), c.inside);
  }
}

TEST(SkipReasons, CodesAndLabels) {
  struct Case {
    SkipReason reason;
    const char* code;
    const char* label;
  };
  const Case cases[] = {
      {SkipReason::TipoNaoSuportado, "tipo_nao_suportado",
       "tipo não suportado (só .txt, .md, .csv e PDF)"},
      {SkipReason::PassouDoTetoDeArquivos, "passou_do_teto_de_arquivos",
       "passou do teto de arquivos"},
      {SkipReason::PassouDoTetoDeTexto, "passou_do_teto_de_texto", "passou do teto de texto"},
      {SkipReason::ArquivoGrandeDemais, "arquivo_grande_demais", "arquivo grande demais"},
      {SkipReason::SemTexto, "sem_texto", "sem texto legível"},
      {SkipReason::SemPermissaoDeLeitura, "sem_permissao_de_leitura", "sem permissão de leitura"},
      {SkipReason::PdfIlegivel, "pdf_ilegivel", "PDF ilegível ou corrompido"},
      {SkipReason::PastaIlegivel, "pasta_ilegivel", "subpasta sem permissão de leitura"},
      {SkipReason::PastaOculta, "pasta_oculta", "subpasta oculta ou de sistema"},
      {SkipReason::AtalhoParaForaDaPasta, "atalho_para_fora_da_pasta",
       "atalho apontando para fora da pasta"},
      {SkipReason::AtalhoDePasta, "atalho_de_pasta", "atalho de pasta (não seguido)"},
      {SkipReason::SubpastaProfundaDemais, "subpasta_profunda_demais", "subpasta profunda demais"},
  };
  // Stops the test before the loop when the table and the number of reasons disagree, so a new
  // reason counted there cannot go without a row for its code and label.
  ASSERT_EQ(std::size(cases), SKIP_REASON_COUNT);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.code);
    EXPECT_EQ(skip_reason_code(c.reason), c.code);
    EXPECT_EQ(skip_reason_label(c.reason), c.label);
  }
}

TEST(SkipReasons, OrderedByCountThenCode) {
  // Starts from zero for every reason; the enumerator's value is the index into the counts.
  SkipCounts counts{};
  counts[static_cast<std::size_t>(SkipReason::SemTexto)] = 3;
  counts[static_cast<std::size_t>(SkipReason::PdfIlegivel)] = 3;
  counts[static_cast<std::size_t>(SkipReason::TipoNaoSuportado)] = 5;
  counts[static_cast<std::size_t>(SkipReason::AtalhoDePasta)] = 1;
  // The count decides first, from high to low. The two reasons with 3 are then ordered by their
  // code text, "pdf_ilegivel" before "sem_texto". Reasons whose count stayed at zero do not
  // appear.
  const std::vector<FolderContextSkip> expected = {{SkipReason::TipoNaoSuportado, 5},
                                                   {SkipReason::PdfIlegivel, 3},
                                                   {SkipReason::SemTexto, 3},
                                                   {SkipReason::AtalhoDePasta, 1}};
  EXPECT_EQ(order_skips(counts), expected);
  EXPECT_TRUE(order_skips(SkipCounts{}).empty());
}

}  // namespace
}  // namespace qv
