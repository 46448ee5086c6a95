#pragma once
// How the custom scheme answers a request for the page's files: the stored file at the path, or
// the "<path>.html", "<path>/index.html", "/index.html" fallback, decompressed, with the content
// type of its extension and the content security policy.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/embedded_assets.h"

namespace qv {

inline constexpr std::string_view ASSET_SCHEME = "quorvane";
inline constexpr std::string_view ASSET_HOST = "localhost";
// The page's origin, "quorvane://localhost".
std::string asset_origin();

struct AssetResponse {
  int status = 200;
  std::string content_type;
  std::string body;
  std::string content_security_policy;  // empty: no header
};

// The stored file that answers a URL path, after the fallback; null when even /index.html is
// missing. `served` receives the stored path.
const AssetEntry* resolve_asset(const EmbeddedAssetSet& set, std::string_view path,
                                std::string* served = nullptr);

// The content type of a file by its extension; "application/octet-stream" when unknown.
std::string_view content_type_for(std::string_view path);

// The configured policy with the page's script hashes added: to script-src when it exists, else
// to a new script-src that starts with default-src's sources. Unchanged without hashes.
std::string page_security_policy(std::string_view policy,
                                 std::span<const std::string_view> script_hashes);

// Answers one request of the custom scheme. Only the host "localhost" serves the page.
AssetResponse serve_asset_request(const EmbeddedAssetSet& set, std::string_view policy,
                                  std::string_view uri);

// Percent-decodes a URL path; nullopt when an escape is malformed or decodes to NUL.
std::optional<std::string> decode_url_path(std::string_view path);

}  // namespace qv
