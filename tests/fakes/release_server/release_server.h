#pragma once
// The stand-in release server as a test runs it: a child process on 127.0.0.1 with a throw-away
// certificate authority, stopped when the object goes (or when the test process dies, since it
// ends with its standard input).

#include <sys/types.h>

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "common/json.h"

namespace qv::testing {

struct TestCertificates {
  std::filesystem::path ca;  // the authority a client is told to trust
  std::filesystem::path server_cert;
  std::filesystem::path server_key;
};

// Runs make-test-ca.sh into the folder.
TestCertificates make_test_certificates(const std::filesystem::path& folder);

class ReleaseServer {
 public:
  // `faults` are the server's --fault values, NAME=KIND[:ARG]. Throws when it does not start.
  ReleaseServer(const std::filesystem::path& root, const TestCertificates& tls,
                const std::vector<std::string>& faults = {});
  ~ReleaseServer();
  ReleaseServer(const ReleaseServer&) = delete;
  ReleaseServer& operator=(const ReleaseServer&) = delete;

  // "https://127.0.0.1:PORT/".
  std::string url() const;
  int port() const { return port_; }
  // Ends the server: its open connections drop.
  void stop();
  // The requests logged so far: {"method", "path", "headers"}.
  std::vector<Json> requests();

 private:
  void read_log();

  pid_t pid_ = -1;
  int stdin_ = -1;
  int stdout_ = -1;
  int port_ = 0;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool log_ended_ = false;
  std::vector<Json> requests_;
  std::thread reader_;
};

}  // namespace qv::testing
