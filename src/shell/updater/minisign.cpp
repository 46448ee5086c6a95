/*
 * Parses minisign key and signature files and checks a package against them with libsodium. The
 * two readers split the text into lines, decode the base64 ones and cut the bytes into fixed
 * fields, refusing other line counts or lengths. MinisignVerifier::start compares the key ids,
 * update then takes the package in order, and finish checks both signatures. The signature's
 * `prehashed` flag decides whether update feeds a running hash or gathers the bytes in memory.
 */
#include "shell/updater/minisign.h"

#include <fmt/format.h>
#include <sodium.h>

#include <stdexcept>

namespace qv {

namespace {

constexpr std::string_view UNTRUSTED_PREFIX = "untrusted comment: ";
constexpr std::string_view TRUSTED_PREFIX = "trusted comment: ";

// Called by the functions here that may be the first to use libsodium. The static keeps one
// start-up for all threads, and a failed one throws on each call.
void ensure_sodium() {
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw std::runtime_error("libsodium could not be initialised");
}

// Lines without their LF (and a CR before it); a final line break is optional, blank lines at
// the end are ignored.
std::vector<std::string_view> split_lines(std::string_view text) {
  // The views point into `text`, which must outlive them. For example, "a\r\nb\n\n" gives "a", "b"
  // and an empty line that is dropped at the end.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

// Does no bounds check: `bytes` must hold at least `offset` + N bytes, which the readers ensure by
// testing the exact size first.
template <std::size_t N>
void copy_into(std::array<unsigned char, N>& out, const std::vector<unsigned char>& bytes,
               std::size_t offset) {
  std::copy(bytes.begin() + static_cast<std::ptrdiff_t>(offset),
            bytes.begin() + static_cast<std::ptrdiff_t>(offset + N), out.begin());
}

}  // namespace

std::optional<std::vector<unsigned char>> decode_padded_base64(std::string_view text) {
  ensure_sodium();
  // Four characters carry three bytes, and the extra three leave room for an incomplete group. A
  // 56-character key line gets 45 bytes of room and shrinks to the 42 decoded.
  std::vector<unsigned char> out(text.size() / 4 * 3 + 3);
  std::size_t length = 0;
  const char* end = nullptr;
  // No characters are ignored. Because `end` is passed, libsodium may stop early and still report
  // success, so the whole text counts as decoded only when `end` has reached its last character.
  if (sodium_base642bin(out.data(), out.size(), text.data(), text.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size())
    return std::nullopt;
  out.resize(length);
  return out;
}

tl::expected<MinisignPublicKey, std::string> read_minisign_public_key(std::string_view text) {
  const auto lines = split_lines(text);
  if (lines.size() != 2 || !lines[0].starts_with(UNTRUSTED_PREFIX))
    return tl::unexpected(std::string(
        "the public key is not a minisign public key (a comment line, then the key line)"));
  auto bytes = decode_padded_base64(lines[1]);
  // 42 bytes are 2 for the algorithm, 8 for the key id and 32 for the key, which gives the offsets
  // 2 and 10 below.
  if (!bytes || bytes->size() != 42 || (*bytes)[0] != 'E' || (*bytes)[1] != 'd')
    return tl::unexpected(std::string("the public key's key line is not an Ed25519 minisign key"));
  MinisignPublicKey key;
  copy_into(key.key_id, *bytes, 2);
  copy_into(key.key, *bytes, 10);
  return key;
}

tl::expected<MinisignSignature, std::string> read_minisign_signature(std::string_view text) {
  const auto lines = split_lines(text);
  if (lines.size() != 4 || !lines[0].starts_with(UNTRUSTED_PREFIX) ||
      !lines[2].starts_with(TRUSTED_PREFIX))
    return tl::unexpected(std::string(
        "the signature is not a minisign signature (comment, signature, trusted comment and "
        "global signature lines)"));
  auto bytes = decode_padded_base64(lines[1]);
  // 74 bytes are 2 for the algorithm, 8 for the key id and 64 for the signature. The second letter
  // alone tells the two kinds apart.
  if (!bytes || bytes->size() != 74 || (*bytes)[0] != 'E' ||
      ((*bytes)[1] != 'd' && (*bytes)[1] != 'D'))
    return tl::unexpected(std::string("the signature line is not an Ed25519 minisign signature"));
  auto global = decode_padded_base64(lines[3]);
  if (!global || global->size() != 64)
    return tl::unexpected(std::string("the global signature line is not an Ed25519 signature"));
  MinisignSignature signature;
  signature.prehashed = (*bytes)[1] == 'D';
  copy_into(signature.key_id, *bytes, 2);
  copy_into(signature.signature, *bytes, 10);
  // The prefix is left out because the global signature covers only the text after it.
  signature.trusted_comment = std::string(lines[2].substr(TRUSTED_PREFIX.size()));
  copy_into(signature.global_signature, *global, 0);
  return signature;
}

std::string key_id_text(const MinisignKeyId& id) {
  std::string text;
  // Goes from the last byte to the first: the bytes 01 02 03 04 05 06 07 08 print as
  // 0807060504030201.
  for (auto it = id.rbegin(); it != id.rend(); ++it) text += fmt::format("{:02X}", *it);
  return text;
}

struct MinisignVerifier::HashState {
  crypto_generichash_state state;
};

// `hash_` stays null for the kind that signs the file itself, so update and finish must test
// `prehashed` before using it.
MinisignVerifier::MinisignVerifier(const MinisignPublicKey& key, const MinisignSignature& signature)
    : key_(key), signature_(signature) {
  if (signature_.prehashed) {
    hash_ = std::make_unique<HashState>();
    // No key is used, and the output length given here must be the same one that finish asks for.
    crypto_generichash_init(&hash_->state, nullptr, 0, crypto_generichash_BYTES_MAX);
  }
}

// Defaulted here and not in the header, because unique_ptr needs the complete HashState to destroy
// it.
MinisignVerifier::MinisignVerifier(MinisignVerifier&&) noexcept = default;
MinisignVerifier& MinisignVerifier::operator=(MinisignVerifier&&) noexcept = default;
MinisignVerifier::~MinisignVerifier() = default;

tl::expected<MinisignVerifier, std::string> MinisignVerifier::start(
    const MinisignPublicKey& key, const MinisignSignature& signature) {
  ensure_sodium();
  // A matching id proves nothing about the package; it only gives an early, clear error for a
  // wrong key. The proof comes in finish.
  if (key.key_id != signature.key_id)
    return tl::unexpected(
        fmt::format("the update was signed with key {}, which is not the program's key {}",
                    key_id_text(signature.key_id), key_id_text(key.key_id)));
  return MinisignVerifier(key, signature);
}

void MinisignVerifier::update(std::span<const unsigned char> bytes) {
  if (signature_.prehashed) {
    crypto_generichash_update(&hash_->state, bytes.data(), bytes.size());
  } else {
    // This kind needs the entire message at once for the check, so memory use grows with the
    // package.
    whole_file_.insert(whole_file_.end(), bytes.begin(), bytes.end());
  }
}

// Call once, after the last update: it finalises the hash or moves the gathered bytes out, so the
// verifier cannot go on afterwards.
tl::expected<void, std::string> MinisignVerifier::finish() {
  std::vector<unsigned char> message;
  if (signature_.prehashed) {
    message.resize(crypto_generichash_BYTES_MAX);
    crypto_generichash_final(&hash_->state, message.data(), message.size());
  } else {
    message = std::move(whole_file_);
  }
  if (crypto_sign_verify_detached(signature_.signature.data(), message.data(), message.size(),
                                  key_.key.data()) != 0)
    return tl::unexpected(std::string("the update package does not match its signature"));
  // The global signature covers the 64 signature bytes followed by the comment, so a trusted
  // comment taken from another signature does not pass.
  std::vector<unsigned char> signed_comment(signature_.signature.begin(),
                                            signature_.signature.end());
  signed_comment.insert(signed_comment.end(), signature_.trusted_comment.begin(),
                        signature_.trusted_comment.end());
  if (crypto_sign_verify_detached(signature_.global_signature.data(), signed_comment.data(),
                                  signed_comment.size(), key_.key.data()) != 0)
    return tl::unexpected(
        std::string("the update signature's trusted comment does not match its global signature"));
  return {};
}

}  // namespace qv
