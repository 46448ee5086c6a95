/*
 * Reduces a typed panel address to its origin, or answers with one of two messages: one for text
 * that does not parse, one for a URL that is not a bare HTTPS origin.
 */
#include "commands/panel_url_check.h"

#include "common/text.h"
#include "common/url.h"

namespace qv {

namespace {
constexpr char kNotAUrl[] = "URL do painel inválida.";
constexpr char kNotAnOrigin[] =
    "Use somente a origem HTTPS do painel, sem caminho, usuário, query ou fragmento.";
}  // namespace

tl::expected<std::string, std::string> check_panel_url(std::string_view text) {
  auto url = parse_url(trim_white_space(text));
  if (!url) return tl::unexpected(std::string(kNotAUrl));
  // An empty query ("?") and an empty fragment ("#") count: only their absence is accepted.
  const bool bare_origin = url->scheme == "https" && url->username.empty() &&
                           url->password.empty() && !url->query && !url->fragment &&
                           !url->has_opaque_path && url->path.size() == 1 && url->path[0].empty();
  // A root path parses to one empty segment, so a trailing "/" is accepted, while "/x" gives the
  // segment "x" and "/x/" gives two segments; both are refused.
  if (!bare_origin) return tl::unexpected(std::string(kNotAnOrigin));
  return url->origin();
}

}  // namespace qv
