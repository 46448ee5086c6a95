#pragma once
// The companion manager's own error value and the texts several of its operations share.

#include <string_view>

#include "dispatch/error_value.h"

namespace qv {

inline constexpr char INCOMPLETE_INSTALLATION_TEXT[] =
    "Esta instalação do Quorvane Desktop está incompleta. Reinstale o aplicativo.";
inline constexpr char UNKNOWN_FEATURE_TEXT[] =
    "Este recurso não está disponível nesta versão do Quorvane Desktop.";
inline constexpr char DATA_FOLDER_TEXT[] =
    "Não foi possível acessar a pasta de dados do Quorvane neste computador.";

// A JSON object whose only key "message" holds the text.
ErrorValue companion_error_value(std::string_view text);

}  // namespace qv
