/*
 * Serves fixed answers over TLS on a loopback port for the updater tests. One thread accepts
 * connections and hands each to a thread of its own, which reads one request, records its target,
 * looks up the answer by path and closes the connection. The mutex guards the answers and the
 * recorded requests, which the test's thread uses at the same time. The destructor raises a flag
 * that ends both the accept loop and any delay in progress.
 */
#include "shell/updater/loopback_https_server.h"

#include <arpa/inet.h>
#include <fmt/format.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <stdexcept>

namespace qv::testing {

namespace {

void check_server(bool ok, const char* what) {
  if (!ok) throw std::runtime_error(std::string("loopback server: ") + what);
}

std::string_view reason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 204:
      return "No Content";
    case 404:
      return "Not Found";
    default:
      return "Status";
  }
}

// SSL_write may be given more than it takes at once, so the loop drops what was sent and offers
// the rest. False means the client is gone or the connection failed.
bool send_all(SSL* ssl, std::string_view bytes) {
  while (!bytes.empty()) {
    const int n = SSL_write(ssl, bytes.data(), static_cast<int>(bytes.size()));
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

}  // namespace

LoopbackHttpsServer::LoopbackHttpsServer(const TestAuthority& authority) {
  // A client that hangs up mid-answer must not end the test program.
  ::signal(SIGPIPE, SIG_IGN);
  context_ = SSL_CTX_new(TLS_server_method());
  check_server(context_ != nullptr, "context");
  SSL_CTX_set_min_proto_version(context_, TLS1_2_VERSION);
  {
    std::unique_ptr<BIO, decltype(&BIO_free)> cert(
        BIO_new_mem_buf(authority.server_certificate_pem.data(),
                        static_cast<int>(authority.server_certificate_pem.size())),
        &BIO_free);
    X509* x509 = PEM_read_bio_X509(cert.get(), nullptr, nullptr, nullptr);
    check_server(x509 != nullptr && SSL_CTX_use_certificate(context_, x509) == 1, "certificate");
    // The context holds its own reference to the certificate, so this one can be released. The
    // same goes for the key below.
    X509_free(x509);
    std::unique_ptr<BIO, decltype(&BIO_free)> key(
        BIO_new_mem_buf(authority.server_key_pem.data(),
                        static_cast<int>(authority.server_key_pem.size())),
        &BIO_free);
    EVP_PKEY* pkey = PEM_read_bio_PrivateKey(key.get(), nullptr, nullptr, nullptr);
    check_server(pkey != nullptr && SSL_CTX_use_PrivateKey(context_, pkey) == 1, "key");
    EVP_PKEY_free(pkey);
  }

  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  check_server(listener_ >= 0, "socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system pick a free one, so servers can run side by side. getsockname reads the
  // chosen number back for origin().
  address.sin_port = 0;
  check_server(::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0,
               "bind");
  check_server(::listen(listener_, 16) == 0, "listen");
  socklen_t length = sizeof address;
  ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // Started last, because the loop uses the listener and the context at once.
  acceptor_ = std::thread([this] { accept_loop(); });
}

// The acceptor is joined first, so no connection can be added while the others are joined. The
// mutex is not held here, since a connection may still need it to finish. The listener and the
// context are released only when no thread uses them.
LoopbackHttpsServer::~LoopbackHttpsServer() {
  stopping_ = true;
  acceptor_.join();
  for (auto& connection : connections_) connection.join();
  ::close(listener_);
  SSL_CTX_free(context_);
}

void LoopbackHttpsServer::serve(const std::string& path, ServedAnswer answer) {
  std::lock_guard lock(mutex_);
  answers_[path] = std::move(answer);
}

std::string LoopbackHttpsServer::origin() const {
  return fmt::format("https://127.0.0.1:{}", port_);
}

// Returns a copy, as connections may add to the list as soon as the lock is released.
std::vector<std::string> LoopbackHttpsServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void LoopbackHttpsServer::accept_loop() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    // Wakes at least every 50 ms to look at stopping_, since a blocking accept would keep the
    // destructor waiting.
    if (::poll(&waiting, 1, 50) <= 0) continue;
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    std::lock_guard lock(mutex_);
    connections_.emplace_back([this, fd] { answer(fd); });
  }
}

void LoopbackHttpsServer::answer(int fd) {
  // Reads give up after a while, so a client that never sends cannot hold the server's end.
  timeval limit{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
  std::unique_ptr<SSL, decltype(&SSL_free)> ssl(SSL_new(context_), &SSL_free);
  SSL_set_fd(ssl.get(), fd);
  bool clean = false;
  if (SSL_accept(ssl.get()) == 1) {
    std::string request;
    char buffer[4096];
    // Reads until the blank line that ends the headers, or until 64 KiB have come. A request may
    // arrive in several pieces.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      const int n = SSL_read(ssl.get(), buffer, sizeof buffer);
      if (n <= 0) break;
      request.append(buffer, static_cast<std::size_t>(n));
    }
    // "GET /path?query HTTP/1.1"
    const auto first_space = request.find(' ');
    // If there was no first space, npos + 1 wraps to 0 and this search finds nothing either, so
    // the check below covers both.
    const auto second_space = request.find(' ', first_space + 1);
    if (first_space != std::string::npos && second_space != std::string::npos) {
      const std::string target = request.substr(first_space + 1, second_space - first_space - 1);
      const std::string path = target.substr(0, target.find('?'));
      ServedAnswer served{404, "", "text/plain"};
      {
        // The answer is copied under the lock, which is released before the delay, so a stalled
        // answer does not hold up other connections or the test.
        std::lock_guard lock(mutex_);
        requests_.push_back(target);
        if (auto it = answers_.find(path); it != answers_.end()) served = it->second;
      }
      for (auto waited = std::chrono::milliseconds(0); waited < served.delay && !stopping_;
           waited += std::chrono::milliseconds(10))
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      std::string head = fmt::format("HTTP/1.1 {} {}\r\nConnection: close\r\n", served.status,
                                     reason(served.status));
      if (served.status != 204)
        head += fmt::format("Content-Type: {}\r\nContent-Length: {}\r\n", served.content_type,
                            served.body.size());
      head += "\r\n";
      // With a body of 100 bytes and cut_after 10, the headers announce 100 and only 10 are sent.
      // A cut beyond the end sends the whole body.
      const std::string_view body =
          std::string_view(served.body).substr(0, served.cut_after.value_or(served.body.size()));
      clean = send_all(ssl.get(), head) && send_all(ssl.get(), body) && !served.cut_after;
    }
  }
  // A cut answer ends without TLS's closing message, as a dropped connection does.
  if (clean) SSL_shutdown(ssl.get());
  ::close(fd);
}

}  // namespace qv::testing
