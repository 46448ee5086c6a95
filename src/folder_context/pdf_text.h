#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qv {

// The text of a PDF held in memory, in reading order, pages separated by LF, as valid UTF-8.
// nullopt when the document cannot be read: damaged, or locked by a password.
std::optional<std::string> extract_pdf_text(std::string_view pdf_bytes);

}  // namespace qv
