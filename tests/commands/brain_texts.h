#pragma once
// Texts the Brain command tests share: a user-facing message and a companion's profile answer.

#include <string>

namespace qv::testing {

inline constexpr char kBrainNotDirectory[] =
    "A pasta selecionada para o Brain não existe ou não é um diretório.";

// The profile the stand-in Brain companion reports, members in its own order.
inline const std::string kBrainProfile =
    R"({"installationId":"inst-1","consultancyId":"c-9","profileId":"p-2","userId":"u-3",)"
    R"("username":"ana","displayName":"Ana Souza","consultancyName":"Acme Consultoria",)"
    R"("consultancySlug":"acme","channel":"estavel"})";

}  // namespace qv::testing
