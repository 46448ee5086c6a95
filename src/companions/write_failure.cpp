#include "companions/write_failure.h"

#include <fmt/format.h>

#include <cerrno>

#include "companions/companion_texts.h"
#include "companions/download_size.h"

namespace qv {

bool is_disk_full(const std::error_code& error) {
  // Both categories carry errno values here; std::errc has no name for EDQUOT, so the values are
  // compared directly.
  if (error.category() != std::system_category() && error.category() != std::generic_category())
    return false;
  return error.value() == ENOSPC || error.value() == EDQUOT;
}

ErrorValue write_failure_message(const std::error_code& error, std::string_view label,
                                 std::uint64_t bytes) {
  if (is_disk_full(error))
    return error_message_value(
        fmt::format("Não há espaço suficiente neste computador para instalar {}. Libere cerca de "
                    "{} e tente de novo.",
                    label, download_size_text(bytes)));
  return error_message_value(fmt::format(
      "Não foi possível gravar {} neste computador. Verifique o espaço em disco e tente de novo.",
      label));
}

}  // namespace qv
