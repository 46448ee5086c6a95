/*
 * Makes minisign keys and signatures for the updater tests, using libsodium. Each signer draws a
 * fresh key pair and key id, and writes the public key and its signatures in minisign's text form.
 * A signature text carries two signatures: one over the content, and one over that signature
 * together with the trusted comment.
 */
#include "shell/updater/minisign_signer.h"

#include <sodium.h>

#include <stdexcept>
#include <vector>

namespace qv::testing {

std::string base64(std::string_view bytes) {
  std::string out(sodium_base64_encoded_len(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(out.data(), out.size(), reinterpret_cast<const unsigned char*>(bytes.data()),
                    bytes.size(), sodium_base64_VARIANT_ORIGINAL);
  out.resize(out.size() - 1);  // the terminating NUL
  return out;
}

namespace {

// Joins the raw bytes in argument order. Sizes are passed explicitly, so zero bytes inside keys
// and signatures are kept.
template <typename... Parts>
std::string join_bytes(const Parts&... parts) {
  std::string out;
  (out.append(reinterpret_cast<const char*>(parts.data()), parts.size()), ...);
  return out;
}

}  // namespace

MinisignSigner::MinisignSigner() {
  // Only a negative result is a failure; libsodium returns 1 when it was already initialised.
  if (sodium_init() < 0) throw std::runtime_error("libsodium");
  crypto_sign_keypair(public_key_.data(), secret_key_.data());
  randombytes_buf(key_id_.data(), key_id_.size());
}

std::string MinisignSigner::public_key_text() const {
  return "untrusted comment: minisign public key of a test\n" +
         base64(join_bytes(std::string_view("Ed"), key_id_, public_key_)) + "\n";
}

// Encodes the whole text again, comment line included, so the key inside is base64 twice over.
std::string MinisignSigner::public_key_base64() const { return base64(public_key_text()); }

std::string MinisignSigner::sign(std::string_view content, std::string_view trusted_comment,
                                 bool prehashed) const {
  std::vector<unsigned char> message(content.begin(), content.end());
  // The prehashed form signs the 64-byte BLAKE2b hash instead of the content, and is marked "ED"
  // instead of "Ed" below.
  if (prehashed) {
    message.resize(crypto_generichash_BYTES_MAX);
    crypto_generichash(message.data(), message.size(),
                       reinterpret_cast<const unsigned char*>(content.data()), content.size(),
                       nullptr, 0);
  }
  std::array<unsigned char, 64> signature{};
  crypto_sign_detached(signature.data(), nullptr, message.data(), message.size(),
                       secret_key_.data());
  // The second signature covers the first one's raw bytes and then the comment, so a change to
  // either breaks it.
  const std::string signed_comment = join_bytes(signature, trusted_comment);
  std::array<unsigned char, 64> global{};
  crypto_sign_detached(global.data(), nullptr,
                       reinterpret_cast<const unsigned char*>(signed_comment.data()),
                       signed_comment.size(), secret_key_.data());
  return "untrusted comment: signature from a test key\n" +
         base64(join_bytes(std::string_view(prehashed ? "ED" : "Ed"), key_id_, signature)) +
         "\ntrusted comment: " + std::string(trusted_comment) + "\n" + base64(join_bytes(global)) +
         "\n";
}

// The copy keeps its own key pair under the other's id, so its signatures name the other key but
// do not verify with it.
MinisignSigner MinisignSigner::with_key_id_of(const MinisignSigner& other) const {
  MinisignSigner copy = *this;
  copy.key_id_ = other.key_id_;
  return copy;
}

}  // namespace qv::testing
