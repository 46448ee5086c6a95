// PDF text from memory, and how PDF files fare in a walk.

#include "folder_context/pdf_text.h"

#include <gtest/gtest.h>
#include <poppler-document.h>
#include <poppler-page.h>

#include <map>
#include <memory>

#include "folder_context/collect_folder_context.h"
#include "temp_tree.h"
#include "tiny_pdf.h"

namespace qv {
namespace {

using testing::make_pdf;
using testing::make_text_pdf;
using testing::TinyPdfOptions;

// Positions are compared instead of the whole text, which leaves the extractor free in the spacing
// and page breaks it puts between the lines.
TEST(PdfText, ExtractsTextOfEveryPageInOrder) {
  // The accents and parentheses also exercise the fixture's Latin-1 conversion and string escaping
  // on the way in.
  const auto text = extract_pdf_text(
      make_pdf({.pages = {{"Relatório de vendas", "Preço (médio): R$ 10"}, {"Página dois"}},
                .user_password = {}}));
  ASSERT_TRUE(text.has_value());
  const auto first = text->find("Relatório de vendas");
  const auto second = text->find("Preço (médio): R$ 10");
  const auto page_two = text->find("Página dois");
  // These checks must accompany the order checks below: npos is the largest value, so a missing
  // second page would still pass as coming last.
  EXPECT_NE(first, std::string::npos);
  EXPECT_NE(second, std::string::npos);
  EXPECT_NE(page_two, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_LT(second, page_two);
}

TEST(PdfText, UnreadableDocumentsFail) {
  const std::string good = make_text_pdf({"texto"});
  const std::string locked = make_pdf(TinyPdfOptions{{{"texto secreto"}}, "segredo"});
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The fixture writes its cross-reference table and trailer at the end, so the first third of the
  // file has lost both. The locked document is whole, but extraction is given no password, and
  // that too must yield no value instead of an empty text.
  const Case cases[] = {
      {"cut off in the middle", good.substr(0, good.size() / 3)},
      {"header then garbage", "%PDF-1.4\n\x01\x02 isto não é um PDF \xFF\xFE"},
      {"not a PDF at all", "apenas texto"},
      {"empty", ""},
      {"protected by a user password", locked},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(extract_pdf_text(c.bytes).has_value());
  }
  // The protected fixture is a sound document: with its password it opens and shows its text.
  std::unique_ptr<poppler::document> opened(poppler::document::load_from_raw_data(
      locked.data(), static_cast<int>(locked.size()), "", "segredo"));
  ASSERT_TRUE(opened);
  // Loading can succeed on a document that is still locked, so a non-null pointer alone would not
  // prove that the password was accepted.
  ASSERT_FALSE(opened->is_locked());
  std::unique_ptr<poppler::page> page(opened->create_page(0));
  ASSERT_TRUE(page);
  const auto utf8 = page->text().to_utf8();
  // The UTF-8 bytes come back as an array without a terminating NUL, so the string is built with
  // an explicit size.
  EXPECT_NE(std::string(utf8.data(), utf8.size()).find("texto secreto"), std::string::npos);
}

// The letter in front of each name fixes the order of the walk, and with it the order of the
// sections in the expected text.
TEST(PdfText, PdfFilesInAWalk) {
  testing::TempTree tree;
  const std::string good = make_text_pdf({"Resumo do trimestre"});
  tree.write("a-bom.pdf", good);
  tree.write("b-maiusculo.PDF", make_text_pdf({"Outro"}));
  tree.write("c-vazio.pdf", make_pdf(TinyPdfOptions{}));  // one page, nothing drawn
  tree.write("d-quebrado.pdf", good.substr(0, good.size() / 2));
  tree.write("e-protegido.pdf", make_pdf(TinyPdfOptions{{{"x"}}, "segredo"}));
  tree.write("f-falso.pdf", "só texto com nome de PDF");

  const auto result = collect_folder_context(tree.root(), {50, 200'000, 100'000});
  // Both readable files appear under their own header line, and the upper-case extension is
  // accepted like the lower-case one.
  EXPECT_EQ(result.text,
            "--- arquivo: a-bom.pdf ---\nResumo do trimestre\n"
            "--- arquivo: b-maiusculo.PDF ---\nOutro\n");
  // The broken, protected and fake files make up the three unreadable PDFs; the fake one is not
  // read as plain text instead. The blank page opens properly but yields nothing, so it counts
  // under the other reason. With the two included files, all six are accounted for.
  const std::vector<FolderContextSkip> expected = {{SkipReason::PdfIlegivel, 3},
                                                   {SkipReason::SemTexto, 1}};
  EXPECT_EQ(result.summary.skipped, expected);
  EXPECT_EQ(result.summary.included_files, 2u);
}

}  // namespace
}  // namespace qv
