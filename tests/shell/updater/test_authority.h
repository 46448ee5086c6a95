#pragma once
// A certificate authority made for one test, and a server certificate it issued for 127.0.0.1.

#include <filesystem>
#include <string>

namespace qv::testing {

struct TestAuthority {
  std::filesystem::path ca_file;  // the authority's certificate, PEM, for the client to trust
  std::string server_certificate_pem;
  std::string server_key_pem;

  // Writes the authority's certificate into `dir`.
  static TestAuthority make(const std::filesystem::path& dir);
};

}  // namespace qv::testing
