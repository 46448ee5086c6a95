#include "folder_context/pdf_text.h"

#include <poppler-document.h>
#include <poppler-global.h>
#include <poppler-page.h>

#include <climits>
#include <exception>
#include <memory>
#include <mutex>

#include "common/text.h"

namespace qv {
namespace {

// The library reports every malformed object on standard error; a damaged file is an expected
// input here and its diagnostics would only be noise.
void silence_library_diagnostics() {
  static std::once_flag once;
  std::call_once(
      once, [] { poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr); });
}

}  // namespace

std::optional<std::string> extract_pdf_text(std::string_view pdf_bytes) {
  if (pdf_bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  silence_library_diagnostics();
  try {
    std::unique_ptr<poppler::document> document(poppler::document::load_from_raw_data(
        pdf_bytes.data(), static_cast<int>(pdf_bytes.size())));
    if (!document || document->is_locked()) return std::nullopt;
    std::string text;
    const int pages = document->pages();
    for (int i = 0; i < pages; ++i) {
      std::unique_ptr<poppler::page> page(document->create_page(i));
      if (!page) return std::nullopt;
      const poppler::byte_array utf8 =
          page->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout).to_utf8();
      if (i > 0) text += '\n';
      text.append(utf8.data(), utf8.size());
    }
    // A lone surrogate in the document's text would otherwise reach the result as invalid bytes.
    if (!is_valid_utf8(text)) text = decode_utf8_lossy(text);
    return text;
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace qv
