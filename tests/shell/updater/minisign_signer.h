#pragma once
// The release side of minisign for tests: a key pair made by the test itself (never stored in
// the repository) and signature files in minisign's format.

#include <array>
#include <string>
#include <string_view>

namespace qv::testing {

class MinisignSigner {
 public:
  MinisignSigner();  // a fresh key pair with a random key id

  // "untrusted comment: ...\n<base64 of Ed, key id, key>\n"
  std::string public_key_text() const;
  // The same in one line of base64, as the build setting holds it.
  std::string public_key_base64() const;

  // The four-line signature file; `prehashed` signs the BLAKE2b-512 hash ("ED").
  std::string sign(std::string_view content, std::string_view trusted_comment = "timestamp:1",
                   bool prehashed = true) const;

  // Another signer that claims this one's key id.
  MinisignSigner with_key_id_of(const MinisignSigner& other) const;

 private:
  std::array<unsigned char, 8> key_id_{};
  std::array<unsigned char, 32> public_key_{};
  std::array<unsigned char, 64> secret_key_{};
};

std::string base64(std::string_view bytes);

}  // namespace qv::testing
