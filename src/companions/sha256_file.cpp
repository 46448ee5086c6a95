/*
 * Computes SHA-256 through OpenSSL, either over bytes a caller feeds in or over a whole file read
 * in chunks. OpenSSL failures are thrown, whereas failures to open or read the file are returned
 * as error codes.
 */
#include "companions/sha256_file.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <unistd.h>

#include <cerrno>
#include <new>
#include <stdexcept>

#include "common/file_descriptor.h"
#include "common/os_error.h"

namespace qv {

// Keeps the OpenSSL type out of the header. As the owner of the handle it also frees it when the
// constructor throws after allocating it.
struct Sha256::Context {
  EVP_MD_CTX* md = nullptr;
  ~Context() { EVP_MD_CTX_free(md); }
};

Sha256::Sha256() : context_(std::make_unique<Context>()) {
  context_->md = EVP_MD_CTX_new();
  if (context_->md == nullptr) throw std::bad_alloc();
  if (EVP_DigestInit_ex(context_->md, EVP_sha256(), nullptr) != 1)
    throw std::runtime_error("SHA-256 could not be set up");
}

// Defined here because unique_ptr can delete a Context only where the type is complete.
Sha256::~Sha256() = default;

void Sha256::update(const void* data, std::size_t size) {
  if (EVP_DigestUpdate(context_->md, data, size) != 1)
    throw std::runtime_error("SHA-256 update failed");
}

std::string Sha256::hex_digest() {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context_->md, digest, &length) != 1)
    throw std::runtime_error("SHA-256 could not be finished");
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  text.reserve(2 * length);
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: the byte 0xa3 becomes "a3", and 0x05 keeps its leading zero as "05".
    text.push_back(kHex[digest[i] >> 4]);
    text.push_back(kHex[digest[i] & 0xf]);
  }
  return text;
}

tl::expected<std::string, std::error_code> sha256_file(const std::filesystem::path& path) {
  FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return tl::unexpected(last_os_error());
  // Only a hint for the kernel's read-ahead; failing it changes nothing.
  (void)::posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);

  // The buffer starts uninitialised, which is fine because only the bytes a read delivered are
  // hashed.
  auto buffer = std::make_unique_for_overwrite<unsigned char[]>(COMPANION_IO_CHUNK);
  Sha256 hash;
  for (;;) {
    const ssize_t got = ::read(file.get(), buffer.get(), COMPANION_IO_CHUNK);
    if (got < 0) {
      if (errno == EINTR) continue;  // a signal, not a failed read
      return tl::unexpected(last_os_error());
    }
    // An empty file arrives here at once and gets the digest of no bytes, not an error.
    if (got == 0) break;
    hash.update(buffer.get(), static_cast<std::size_t>(got));
  }
  return hash.hex_digest();
}

}  // namespace qv
