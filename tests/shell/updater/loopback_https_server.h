#pragma once
// The smallest release host the updater tests need: HTTPS on 127.0.0.1 with a certificate of a
// test authority, fixed answers by path, and the option to stall or to cut an answer short.

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "shell/updater/test_authority.h"

typedef struct ssl_ctx_st SSL_CTX;

namespace qv::testing {

struct ServedAnswer {
  ServedAnswer() = default;
  ServedAnswer(int status, std::string body, std::string content_type = "application/octet-stream")
      : status(status), body(std::move(body)), content_type(std::move(content_type)) {}

  int status = 200;
  std::string body;
  std::string content_type = "application/octet-stream";
  // Sends this many bytes of the body after headers that announce all of it, then drops the
  // connection.
  std::optional<std::size_t> cut_after;
  // Waits this long before answering.
  std::chrono::milliseconds delay{0};
};

class LoopbackHttpsServer {
 public:
  explicit LoopbackHttpsServer(const TestAuthority& authority);
  ~LoopbackHttpsServer();
  LoopbackHttpsServer(const LoopbackHttpsServer&) = delete;
  LoopbackHttpsServer& operator=(const LoopbackHttpsServer&) = delete;

  // Answers GET of this path, whatever its query; other paths answer 404.
  void serve(const std::string& path, ServedAnswer answer);

  std::string origin() const;  // "https://127.0.0.1:PORT"
  // The request targets (path and query) in the order they came.
  std::vector<std::string> requests() const;

 private:
  void accept_loop();
  void answer(int fd);

  SSL_CTX* context_ = nullptr;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, ServedAnswer> answers_;
  std::vector<std::string> requests_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace qv::testing
