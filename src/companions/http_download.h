#pragma once
// The one HTTP request a companion download makes: a GET whose body is handed over piece by piece
// exactly as it arrives. No time-out, no decompression, no retry.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <tl/expected.hpp>

namespace qv {

// Installs the process-wide TLS provider before the first client is built; later calls, and a
// provider another part of the program installed first, change nothing. False when it is unusable.
bool install_tls_provider();

struct HttpGetOptions {
  // Trusted in addition to the system's certificate authorities.
  std::optional<std::filesystem::path> extra_ca_file;
};

enum class HttpGetFailure {
  client_not_built,  // the client could not be set up
  request_failed,    // no response head: connection, name resolution, TLS, any transport error
  refused_status,    // a final status outside 200 to 299
  body_failed,       // the body broke after the head had arrived
  stopped,           // a handler returned false
};

struct HttpGetHandlers {
  // The head arrived with a success status; false stops the transfer.
  std::function<bool()> on_head;
  // One piece of the body as the network delivered it; false stops the transfer.
  std::function<bool(const char* data, std::size_t size)> on_piece;
};

// A handler that throws stops the transfer; the exception comes out of http_get once the client
// has let go of the connection.
tl::expected<void, HttpGetFailure> http_get(const std::string& url, const HttpGetOptions& options,
                                            const HttpGetHandlers& handlers);

}  // namespace qv
