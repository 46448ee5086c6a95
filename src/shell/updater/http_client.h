#pragma once
// The updater's HTTPS requests: the release feed as text and the package as a stream. Only HTTPS,
// redirects included, with the peer's certificate and host name always verified.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tl/expected.hpp>

namespace qv {

// Whom HTTPS peers are checked against: the system's authorities. Only tests set a file of their
// own authority, which then stands in for the system's; verification stays on either way.
struct TlsTrust {
  std::optional<std::filesystem::path> test_ca_file;
};

// Nothing when the text is an absolute https: URL.
tl::expected<void, std::string> require_https(std::string_view url);

struct HttpAnswer {
  long status = 0;
  std::string body;
};

// GET with an optional limit on the whole exchange.
tl::expected<HttpAnswer, std::string> http_get(const std::string& url,
                                               std::optional<std::chrono::milliseconds> timeout,
                                               const TlsTrust& trust);

struct DownloadSink {
  // Once, when the answer's headers are in: its Content-Length, when it gave one.
  std::function<void(std::optional<std::uint64_t> content_length)> started;
  // Each piece of the body as it arrives; an error stops the download with that error.
  std::function<tl::expected<void, std::string>(std::span<const unsigned char> piece)> piece;
};

// GET whose body goes to the sink; only a complete answer with status 200 succeeds.
tl::expected<void, std::string> http_download(const std::string& url, const TlsTrust& trust,
                                              const DownloadSink& sink);

}  // namespace qv
