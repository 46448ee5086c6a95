/*
 * Performs blocking HTTPS GETs with libcurl, either collecting the body in a string or handing it
 * on piece by piece. Both kinds of request take a fresh handle from make_request, which sets the
 * shared rules on protocols, redirects and certificates, then add their own write callback and run
 * the transfer. A download shares a DownloadState between its callback and the code after the
 * transfer, so an error raised inside the callback still reaches the caller as text. Between calls
 * only the result of libcurl's global start-up is kept.
 */
#include "shell/updater/http_client.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <memory>

#include "common/url.h"

namespace qv {

namespace {

struct EasyDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using Easy = std::unique_ptr<CURL, EasyDeleter>;

// libcurl keeps a raw pointer to `error`, so the object lives on the heap: moving the unique_ptr
// out of make_request leaves the buffer's address unchanged.
struct Request {
  Easy handle;
  char error[CURL_ERROR_SIZE] = {};
};

tl::expected<std::unique_ptr<Request>, std::string> make_request(const std::string& url,
                                                                 const TlsTrust& trust) {
  // A function-local static runs the global start-up once even when several threads arrive
  // together. Its result is kept, so after a failure later requests report the same error.
  static const CURLcode global = curl_global_init(CURL_GLOBAL_DEFAULT);
  if (global != CURLE_OK)
    return tl::unexpected(fmt::format("libcurl could not start: {}", curl_easy_strerror(global)));
  auto request = std::make_unique<Request>();
  request->handle.reset(curl_easy_init());
  CURL* h = request->handle.get();
  if (h == nullptr) return tl::unexpected(std::string("libcurl could not make a request"));
  curl_easy_setopt(h, CURLOPT_URL, url.c_str());
  curl_easy_setopt(h, CURLOPT_ERRORBUFFER, request->error);
  // Requests run on worker threads: time-outs must not rely on signals.
  curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L);
  if (trust.test_ca_file) curl_easy_setopt(h, CURLOPT_CAINFO, trust.test_ca_file->c_str());
  return request;
}

std::string failure_text(const std::string& url, const Request& request, CURLcode code) {
  // The buffer stays empty when libcurl has no detail to add; the general text for the code is
  // used then.
  const std::string detail = request.error[0] != '\0' ? request.error : curl_easy_strerror(code);
  return fmt::format("the request to {} failed: {}", url, detail);
}

long response_status(CURL* handle) {
  long status = 0;
  curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
  return status;
}

}  // namespace

tl::expected<void, std::string> require_https(std::string_view url) {
  auto parsed = parse_url(url);
  if (!parsed) return tl::unexpected(fmt::format("`{}` is not a URL", url));
  if (parsed->scheme != "https")
    return tl::unexpected(fmt::format("`{}` is not an https: address", url));
  return {};
}

tl::expected<HttpAnswer, std::string> http_get(const std::string& url,
                                               std::optional<std::chrono::milliseconds> timeout,
                                               const TlsTrust& trust) {
  auto request = make_request(url, trust);
  if (!request) return tl::unexpected(request.error());
  CURL* h = (*request)->handle.get();
  HttpAnswer answer;
  // The variable's type turns the lambda into a plain function pointer, which the variadic
  // curl_easy_setopt needs; it could not take the lambda object itself.
  curl_write_callback write = [](char* data, size_t size, size_t count, void* out) -> size_t {
    static_cast<std::string*>(out)->append(data, size * count);
    return size * count;
  };
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, write);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &answer.body);
  curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
  if (timeout) curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, static_cast<long>(timeout->count()));
  if (CURLcode code = curl_easy_perform(h); code != CURLE_OK)
    return tl::unexpected(failure_text(url, **request, code));
  // A status such as 404 is still a successful return here, with its body; the caller has to look
  // at `status`.
  answer.status = response_status(h);
  return answer;
}

namespace {

struct DownloadState {
  CURL* handle = nullptr;
  const DownloadSink* sink = nullptr;
  bool started = false;
  std::optional<std::string> failure;

  // Runs its checks once, at the first piece of the body or after an empty one. A repeated call
  // returns true even if the first one failed, so `failure` must be looked at before calling
  // again.
  bool start() {
    if (started) return true;
    started = true;
    if (const long status = response_status(handle); status != 200) {
      failure = fmt::format("the release server answered the download with status {}", status);
      return false;
    }
    // The length stays negative when the server gave none, and the sink then gets nullopt instead
    // of a size.
    curl_off_t length = -1;
    curl_easy_getinfo(handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    sink->started(length >= 0 ? std::optional<std::uint64_t>(static_cast<std::uint64_t>(length))
                              : std::nullopt);
    return true;
  }
};

}  // namespace

tl::expected<void, std::string> http_download(const std::string& url, const TlsTrust& trust,
                                              const DownloadSink& sink) {
  auto request = make_request(url, trust);
  if (!request) return tl::unexpected(request.error());
  CURL* h = (*request)->handle.get();
  DownloadState state;
  state.handle = h;
  state.sink = &sink;
  curl_write_callback write = [](char* data, size_t size, size_t count, void* out) -> size_t {
    auto& state = *static_cast<DownloadState*>(out);
    // Taking 0 bytes of a non-empty piece makes libcurl end the transfer with a write error.
    if (!state.start()) return 0;
    auto taken = state.sink->piece({reinterpret_cast<const unsigned char*>(data), size * count});
    if (!taken) {
      state.failure = taken.error();
      return 0;
    }
    return size * count;
  };
  curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, write);
  curl_easy_setopt(h, CURLOPT_WRITEDATA, &state);
  // Statuses of 400 and above end the transfer before any body is taken for the package.
  curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
  const CURLcode code = curl_easy_perform(h);
  // This comes before the check of `code`: when the callback stopped the transfer, libcurl knows
  // only of a write error, while `failure` holds the real reason.
  if (state.failure) return tl::unexpected(*state.failure);
  if (code != CURLE_OK) return tl::unexpected(failure_text(url, **request, code));
  // An empty body calls no writer: the answer still has to be a 200.
  if (!state.start()) return tl::unexpected(*state.failure);
  return {};
}

}  // namespace qv
