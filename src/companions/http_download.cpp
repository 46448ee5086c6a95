#include "companions/http_download.h"

#include <curl/curl.h>
#include <openssl/crypto.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <climits>
#include <exception>
#include <memory>

namespace qv {

bool install_tls_provider() {
  // curl's global set-up initialises its TLS library once; it counts calls, so a part of the
  // program that set it up first keeps its provider.
  static const bool installed = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
  return installed;
}

namespace {

struct EasyDeleter {
  void operator()(CURL* curl) const { curl_easy_cleanup(curl); }
};

struct Transfer {
  CURL* curl;
  const HttpGetHandlers& handlers;
  bool head_done = false;
  bool refused = false;
  bool stopped = false;
  // An exception must not unwind through curl: it is kept here and rethrown once curl returns.
  std::exception_ptr fault = nullptr;

  // False stops the transfer.
  bool finish_head() {
    head_done = true;
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    if (status < 200 || status > 299) {
      refused = true;
      return false;
    }
    if (!call([&] { return handlers.on_head(); })) {
      stopped = true;
      return false;
    }
    return true;
  }

  template <typename Handler>
  bool call(Handler handler) {
    try {
      return handler();
    } catch (...) {
      fault = std::current_exception();
      return false;
    }
  }
};

bool is_blank_line(const char* data, std::size_t size) {
  return (size == 2 && data[0] == '\r' && data[1] == '\n') || (size == 1 && data[0] == '\n');
}

std::size_t on_header_line(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  if (transfer.head_done || !is_blank_line(data, length)) return length;  // trailers pass too
  long status = 0;
  curl_easy_getinfo(transfer.curl, CURLINFO_RESPONSE_CODE, &status);
  if (status >= 100 && status < 200) return length;  // informational: the final head follows
  return transfer.finish_head() ? length : 0;
}

std::size_t on_body_piece(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t length = size * count;
  if (!transfer.head_done && !transfer.finish_head()) return 0;
  if (!transfer.call([&] { return transfer.handlers.on_piece(data, length); })) {
    transfer.stopped = true;
    return length == 0 ? 1 : 0;  // anything but the length stops curl
  }
  return length;
}

CURLcode add_extra_ca(CURL*, void* ssl_ctx, void* user) {
  const auto& file = *static_cast<const std::string*>(user);
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(ssl_ctx));
  if (store == nullptr || X509_STORE_load_file(store, file.c_str()) != 1)
    return CURLE_SSL_CACERT_BADFILE;
  return CURLE_OK;
}

// OpenSSL keeps state per thread (random generators, the error queue) that it frees when the thread
// ends. The task pools' threads end when they like, at the latest while the program exits, where a
// thread still ending leaves that state to look lost; it goes with each transfer instead.
struct TlsThreadState {
  TlsThreadState() = default;
  TlsThreadState(const TlsThreadState&) = delete;
  TlsThreadState& operator=(const TlsThreadState&) = delete;
  ~TlsThreadState() { OPENSSL_thread_stop(); }
};

}  // namespace

tl::expected<void, HttpGetFailure> http_get(const std::string& url, const HttpGetOptions& options,
                                            const HttpGetHandlers& handlers) {
  // Declared first, so that it is released after the transfer's handle.
  const TlsThreadState tls_thread_state;
  std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
  if (!curl) return tl::unexpected(HttpGetFailure::client_not_built);
  Transfer transfer{curl.get(), handlers};
  const std::string extra_ca = options.extra_ca_file ? options.extra_ca_file->string() : "";

  bool set = curl_easy_setopt(curl.get(), CURLOPT_URL, url.c_str()) == CURLE_OK;
  // Worker threads: no signals for name resolution.
  set = set && curl_easy_setopt(curl.get(), CURLOPT_NOSIGNAL, 1L) == CURLE_OK;
  // curl otherwise gives up connecting after 300 s; a download here waits as long as it takes.
  set = set && curl_easy_setopt(curl.get(), CURLOPT_CONNECTTIMEOUT_MS,
                                static_cast<long>(INT_MAX)) == CURLE_OK;
  // Through a proxy, the proxy's own answer to CONNECT is not the release host's head.
  set = set && curl_easy_setopt(curl.get(), CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L) == CURLE_OK;
  set = set && curl_easy_setopt(curl.get(), CURLOPT_HEADERFUNCTION, on_header_line) == CURLE_OK;
  set = set && curl_easy_setopt(curl.get(), CURLOPT_HEADERDATA, &transfer) == CURLE_OK;
  set = set && curl_easy_setopt(curl.get(), CURLOPT_WRITEFUNCTION, on_body_piece) == CURLE_OK;
  set = set && curl_easy_setopt(curl.get(), CURLOPT_WRITEDATA, &transfer) == CURLE_OK;
  if (options.extra_ca_file) {
    set = set && curl_easy_setopt(curl.get(), CURLOPT_SSL_CTX_FUNCTION, add_extra_ca) == CURLE_OK;
    set = set && curl_easy_setopt(curl.get(), CURLOPT_SSL_CTX_DATA, &extra_ca) == CURLE_OK;
  }
  if (!set) return tl::unexpected(HttpGetFailure::client_not_built);

  const CURLcode code = curl_easy_perform(curl.get());
  if (transfer.fault) std::rethrow_exception(transfer.fault);
  if (transfer.stopped) return tl::unexpected(HttpGetFailure::stopped);
  if (transfer.refused) return tl::unexpected(HttpGetFailure::refused_status);
  if (!transfer.head_done) return tl::unexpected(HttpGetFailure::request_failed);
  if (code != CURLE_OK) return tl::unexpected(HttpGetFailure::body_failed);
  return {};
}

}  // namespace qv
