/*
 * Gives each skip reason its code and label from one constant table and turns the walk's counters
 * into a sorted list. The enum's numeric value ties them together: it picks the table row and the
 * counter, and order_skips casts the index back to the reason.
 */
#include "folder_context/skip_reason.h"

#include <algorithm>

namespace qv {
namespace {

struct ReasonText {
  std::string_view code;
  std::string_view label;
};

// Rows follow the declaration order of SkipReason; a swapped pair would still compile and mislabel
// both reasons.
constexpr std::array<ReasonText, SKIP_REASON_COUNT> kReasons = {{
    {"tipo_nao_suportado", "tipo não suportado (só .txt, .md, .csv e PDF)"},
    {"passou_do_teto_de_arquivos", "passou do teto de arquivos"},
    {"passou_do_teto_de_texto", "passou do teto de texto"},
    {"arquivo_grande_demais", "arquivo grande demais"},
    {"sem_texto", "sem texto legível"},
    {"sem_permissao_de_leitura", "sem permissão de leitura"},
    {"pdf_ilegivel", "PDF ilegível ou corrompido"},
    {"pasta_ilegivel", "subpasta sem permissão de leitura"},
    {"pasta_oculta", "subpasta oculta ou de sistema"},
    {"atalho_para_fora_da_pasta", "atalho apontando para fora da pasta"},
    {"atalho_de_pasta", "atalho de pasta (não seguido)"},
    {"subpasta_profunda_demais", "subpasta profunda demais"},
}};

}  // namespace

std::string_view skip_reason_code(SkipReason reason) {
  return kReasons[static_cast<std::size_t>(reason)].code;
}

std::string_view skip_reason_label(SkipReason reason) {
  return kReasons[static_cast<std::size_t>(reason)].label;
}

std::vector<FolderContextSkip> order_skips(const SkipCounts& counts) {
  std::vector<FolderContextSkip> skips;
  for (std::size_t i = 0; i < counts.size(); ++i)
    if (counts[i] > 0) skips.push_back({static_cast<SkipReason>(i), counts[i]});
  // Codes are distinct, so the tie-break leaves no order to chance: PastaOculta 5, SemTexto 3 and
  // PdfIlegivel 3 come out as pasta_oculta, pdf_ilegivel, sem_texto.
  std::sort(skips.begin(), skips.end(), [](const FolderContextSkip& a, const FolderContextSkip& b) {
    if (a.count != b.count) return a.count > b.count;
    return skip_reason_code(a.reason) < skip_reason_code(b.reason);
  });
  return skips;
}

}  // namespace qv
