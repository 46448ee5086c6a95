#pragma once
// SHA-256 of companion files, streamed so that an 86 MB executable is never held in memory.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <tl/expected.hpp>

namespace qv {

// Every read and write of a companion's bytes goes through buffers of this size.
inline constexpr std::size_t COMPANION_IO_CHUNK = 1024 * 1024;

// An incremental SHA-256 (OpenSSL EVP), for callers that hash bytes as they pass.
class Sha256 {
 public:
  Sha256();
  ~Sha256();
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;

  void update(const void* data, std::size_t size);
  // The digest as 64 lower-case hexadecimal digits; the hasher is spent afterwards.
  std::string hex_digest();

 private:
  struct Context;
  std::unique_ptr<Context> context_;
};

// Reads the whole file through one COMPANION_IO_CHUNK buffer. The file is opened for reading only,
// so a running companion can be hashed. The error is the one that stopped the read; nothing is
// retried.
tl::expected<std::string, std::error_code> sha256_file(const std::filesystem::path& path);

}  // namespace qv
