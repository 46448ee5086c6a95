/*
 * Turns a request URI into a complete response without touching WebKit. The URI is checked against
 * the page's origin, cut at the query or fragment, percent-decoded and resolved to a stored file,
 * which is then decompressed. The stored path that matched, not the requested one, picks the
 * content type and the script hashes, because a fallback may answer with another file. HTML pages
 * get the policy extended with their hashes; other files and errors carry it as configured.
 * Nothing here keeps state between requests.
 */
#include "shell/asset_serving.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <optional>
#include <utility>
#include <vector>

namespace qv {

std::string asset_origin() { return fmt::format("{}://{}", ASSET_SCHEME, ASSET_HOST); }

namespace {

// Writes served on a hit and leaves it alone on a miss, so resolve_asset can try candidates in
// turn with the same pointer.
const AssetEntry* find(const EmbeddedAssetSet& set, std::string path, std::string* served) {
  const AssetEntry* entry = find_asset_entry(set, path);
  if (entry != nullptr && served != nullptr) *served = std::move(path);
  return entry;
}

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

std::string_view trim_spaces(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string_view directive_name(std::string_view directive) {
  return directive.substr(0, directive.find_first_of(" \t"));
}

}  // namespace

// Decodes in a single pass, so "%2541" gives "%41" and not "A". A plus sign stays a plus sign,
// since this is a path and not form data.
std::optional<std::string> decode_url_path(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    if (path[i] != '%') {
      out += path[i];
      continue;
    }
    // Both digits must lie inside the text: "%4" has size 2 and fails at i = 0, while "%41" has
    // size 3 and passes.
    if (i + 2 >= path.size()) return std::nullopt;
    const int high = hex_value(path[i + 1]);
    const int low = hex_value(path[i + 2]);
    if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

const AssetEntry* resolve_asset(const EmbeddedAssetSet& set, std::string_view path,
                                std::string* served) {
  std::string exact(path.empty() ? "/" : path);
  if (const AssetEntry* entry = find(set, exact, served)) return entry;
  // "/vendas/" looks for "/vendas.html" and "/vendas/index.html" as "/vendas" does.
  std::string base = exact;
  while (!base.empty() && base.back() == '/') base.pop_back();
  // For "/" the base is empty and this step is skipped; the next one then looks up "/index.html"
  // directly.
  if (!base.empty())
    if (const AssetEntry* entry = find(set, base + ".html", served)) return entry;
  if (const AssetEntry* entry = find(set, base + "/index.html", served)) return entry;
  // An unknown path gets the main page, so a missing "/x.js" is answered as HTML with status 200
  // rather than as a 404.
  return find(set, "/index.html", served);
}

std::string_view content_type_for(std::string_view path) {
  static const std::pair<std::string_view, std::string_view> kTypes[] = {
      {".html", "text/html"},       {".htm", "text/html"},
      {".js", "text/javascript"},   {".mjs", "text/javascript"},
      {".css", "text/css"},         {".json", "application/json"},
      {".map", "application/json"}, {".webmanifest", "application/manifest+json"},
      {".svg", "image/svg+xml"},    {".png", "image/png"},
      {".jpg", "image/jpeg"},       {".jpeg", "image/jpeg"},
      {".gif", "image/gif"},        {".webp", "image/webp"},
      {".avif", "image/avif"},      {".ico", "image/vnd.microsoft.icon"},
      {".woff2", "font/woff2"},     {".woff", "font/woff"},
      {".ttf", "font/ttf"},         {".otf", "font/otf"},
      {".txt", "text/plain"},       {".wasm", "application/wasm"},
  };
  const std::size_t slash = path.rfind('/');
  // The search for a dot is limited to the last segment, so "/v1.2/readme" has no extension
  // instead of ".2/readme".
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos) return "application/octet-stream";
  std::string extension(name.substr(dot));
  for (char& c : extension)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  for (const auto& [ext, type] : kTypes)
    if (ext == extension) return type;
  return "application/octet-stream";
}

// With the policy "default-src 'self'; img-src *" and one hash H, the result is "default-src
// 'self'; img-src *; script-src 'self' H". The default sources are repeated because a script-src
// replaces default-src for scripts instead of adding to it.
std::string page_security_policy(std::string_view policy,
                                 std::span<const std::string_view> script_hashes) {
  if (script_hashes.empty()) return std::string(policy);
  std::string hashes;
  for (std::string_view hash : script_hashes) hashes += fmt::format(" {}", hash);

  std::vector<std::string> directives;
  std::string default_sources;
  bool has_script_src = false;
  std::size_t start = 0;
  // The bound includes the size itself, where substr still gives an empty piece. The last
  // directive sets start to size + 1, which ends the loop; empty pieces, as after a trailing
  // semicolon, are dropped.
  while (start <= policy.size()) {
    std::size_t end = policy.find(';', start);
    if (end == std::string_view::npos) end = policy.size();
    const std::string_view directive = trim_spaces(policy.substr(start, end - start));
    start = end + 1;
    if (directive.empty()) continue;
    const std::string_view name = directive_name(directive);
    if (name == "script-src") {
      has_script_src = true;
      directives.push_back(std::string(directive) + hashes);
      continue;
    }
    if (name == "default-src")
      default_sources = std::string(trim_spaces(directive.substr(name.size())));
    directives.emplace_back(directive);
  }
  if (!has_script_src) {
    // Without a default-src scripts were not limited at all; hashes would only limit them.
    if (default_sources.empty()) return std::string(policy);
    directives.push_back(fmt::format("script-src {}{}", default_sources, hashes));
  }
  return fmt::format("{}", fmt::join(directives, "; "));
}

AssetResponse serve_asset_request(const EmbeddedAssetSet& set, std::string_view policy,
                                  std::string_view uri) {
  AssetResponse response;
  // Error answers are documents of the page's origin too (a frame can load one), so they carry
  // the policy like everything else.
  auto not_found = [&](int status, std::string_view text) {
    response.status = status;
    response.content_type = "text/plain";
    response.body = std::string(text);
    response.content_security_policy = std::string(policy);
    return response;
  };
  const std::string prefix = asset_origin();
  if (!uri.starts_with(prefix)) return not_found(404, "not found");
  std::string_view rest = uri.substr(prefix.size());
  if (!rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#')
    return not_found(404, "not found");  // another host or a port: not the page's origin
  // The cut comes before decoding, so an escaped "%3F" stays part of the file name instead of
  // starting a query.
  rest = rest.substr(0, rest.find_first_of("?#"));
  auto path = decode_url_path(rest.empty() ? "/" : rest);
  if (!path) return not_found(400, "bad request");

  std::string served;
  const AssetEntry* entry = resolve_asset(set, *path, &served);
  if (entry == nullptr) return not_found(404, "not found");
  auto body = decompress_asset(*entry);
  if (!body) return not_found(500, fmt::format("the stored file {} is damaged", served));
  response.body = std::move(*body);
  response.content_type = content_type_for(served);
  if (response.content_type == "text/html") {
    // Hashes are looked up by the stored path: a request for "/vendas" answered by "/vendas.html"
    // needs the hashes of that page, or its hashed scripts would be blocked.
    const auto hashes = script_hashes_for_page(set, served);
    response.content_security_policy = page_security_policy(policy, hashes);
  } else {
    response.content_security_policy = std::string(policy);
  }
  return response;
}

}  // namespace qv
