#pragma once
// minisign's public key and signature files, and the check of a file against them with Ed25519:
// the signature over the file (or over its BLAKE2b-512 hash, the "ED" kind) and the global
// signature that binds the trusted comment to it. Both must hold.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

namespace qv {

using MinisignKeyId = std::array<unsigned char, 8>;

// "untrusted comment: ...\n" then the base64 of "Ed", the key id and the 32-byte key.
struct MinisignPublicKey {
  MinisignKeyId key_id{};
  std::array<unsigned char, 32> key{};
};

// "untrusted comment: ...\n", the base64 of "Ed" or "ED", the key id and the 64-byte signature,
// "trusted comment: ...\n", then the base64 of the global signature over the signature and the
// trusted comment.
struct MinisignSignature {
  bool prehashed = false;  // "ED": the file's BLAKE2b-512 hash was signed
  MinisignKeyId key_id{};
  std::array<unsigned char, 64> signature{};
  std::string trusted_comment;
  std::array<unsigned char, 64> global_signature{};
};

// Standard base64 with its padding, nothing else; nullopt otherwise.
std::optional<std::vector<unsigned char>> decode_padded_base64(std::string_view text);

tl::expected<MinisignPublicKey, std::string> read_minisign_public_key(std::string_view text);
tl::expected<MinisignSignature, std::string> read_minisign_signature(std::string_view text);

// The key id as minisign prints it: the eight bytes as one little-endian number in upper-case hex.
std::string key_id_text(const MinisignKeyId& id);

// Checks a file fed in pieces, so a download is checked as it arrives.
class MinisignVerifier {
 public:
  // Fails at once when the signature names another key than this one.
  static tl::expected<MinisignVerifier, std::string> start(const MinisignPublicKey& key,
                                                           const MinisignSignature& signature);

  MinisignVerifier(MinisignVerifier&&) noexcept;
  MinisignVerifier& operator=(MinisignVerifier&&) noexcept;
  ~MinisignVerifier();

  void update(std::span<const unsigned char> bytes);
  tl::expected<void, std::string> finish();

 private:
  MinisignVerifier(const MinisignPublicKey& key, const MinisignSignature& signature);

  struct HashState;  // the "ED" kind's BLAKE2b state
  MinisignPublicKey key_;
  MinisignSignature signature_;
  std::unique_ptr<HashState> hash_;
  std::vector<unsigned char> whole_file_;  // the "Ed" kind signs the file itself
};

}  // namespace qv
