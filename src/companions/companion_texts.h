#pragma once
// The failure texts several of the companion manager's operations share.

namespace qv {

inline constexpr char INCOMPLETE_INSTALLATION_TEXT[] =
    "Esta instalação do Quorvane Desktop está incompleta. Reinstale o aplicativo.";
inline constexpr char UNKNOWN_FEATURE_TEXT[] =
    "Este recurso não está disponível nesta versão do Quorvane Desktop.";
inline constexpr char DATA_FOLDER_TEXT[] =
    "Não foi possível acessar a pasta de dados do Quorvane neste computador.";

}  // namespace qv
