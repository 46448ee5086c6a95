#pragma once
// Why the walk passed over an entry. The codes and labels reach the page as they are.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace qv {

enum class SkipReason : std::uint8_t {
  TipoNaoSuportado,
  PassouDoTetoDeArquivos,
  PassouDoTetoDeTexto,
  ArquivoGrandeDemais,
  SemTexto,
  SemPermissaoDeLeitura,
  PdfIlegivel,
  PastaIlegivel,
  PastaOculta,
  AtalhoParaForaDaPasta,
  AtalhoDePasta,
  SubpastaProfundaDemais,
};

inline constexpr std::size_t SKIP_REASON_COUNT = 12;

std::string_view skip_reason_code(SkipReason reason);
std::string_view skip_reason_label(SkipReason reason);

// One count per reason, indexed by the reason's value.
using SkipCounts = std::array<std::uint64_t, SKIP_REASON_COUNT>;

struct FolderContextSkip {
  SkipReason reason;
  std::uint64_t count;
  bool operator==(const FolderContextSkip&) const = default;
};

// The reasons that occurred, count highest first; equal counts by code in ascending byte order.
std::vector<FolderContextSkip> order_skips(const SkipCounts& counts);

}  // namespace qv
