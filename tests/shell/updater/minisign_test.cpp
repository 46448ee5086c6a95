/*
 * Checks the reader and verifier of minisign keys and signatures, first on files made by the
 * test's own signer, then against the real `minisign` tool, which has to be on the path. Nearly
 * all of the checks go through one helper that reads the key, reads the signature, starts a
 * verifier and streams the content into it, handing back the first error as text. The line helpers
 * take an accepted file apart and rebuild it with one line changed, which is how many of the
 * refused files are made.
 */
#include "shell/updater/minisign.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "config/app_config.h"
#include "shell/updater/minisign_signer.h"
#include "shell/updater/temp_dir.h"

namespace qv {
namespace {

using testing::MinisignSigner;

// The span borrows the text's storage, so the text has to outlive the call that receives it.
std::span<const unsigned char> bytes_of(std::string_view text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

// Feeds the content in uneven pieces, as a download arrives.
tl::expected<void, std::string> verify(std::string_view key_text, std::string_view signature_text,
                                       std::string_view content) {
  auto key = read_minisign_public_key(key_text);
  if (!key) return tl::unexpected(key.error());
  auto signature = read_minisign_signature(signature_text);
  if (!signature) return tl::unexpected(signature.error());
  auto verifier = MinisignVerifier::start(*key, *signature);
  if (!verifier) return tl::unexpected(verifier.error());
  // The piece sizes run 1, 4, 13, 40 and so on, because `at` moves by the old step before the step
  // grows. For the 100013 bytes of `kContent` the last piece asks for 88573 bytes and `substr`
  // clamps it to the 55732 that are left. Empty content gives no `update` call at all, only
  // `finish`.
  for (std::size_t at = 0, step = 1; at < content.size(); at += step, step = step * 3 + 1)
    verifier->update(bytes_of(content.substr(at, step)));
  return verifier->finish();
}

// A line counts only once its '\n' is found, so text after the last line end is dropped: "a\nb"
// gives just "a".
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

std::string line_of(const std::string& text, int index) {
  return lines_of(text).at(static_cast<std::size_t>(index));
}

// An index past the last line throws from `at`, which fails the test instead of leaving the text
// unchanged.
std::string replace_line(const std::string& text, int index, const std::string& line) {
  auto lines = lines_of(text);
  lines.at(static_cast<std::size_t>(index)) = line;
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out;
}

const std::string kContent = std::string(100000, 'q') + "fim do pacote";

TEST(Minisign, AcceptsBothKindsOfSignatureFromTheKey) {
  MinisignSigner signer;
  for (bool prehashed : {true, false}) {
    SCOPED_TRACE(prehashed ? "ED" : "Ed");
    // The loop covers both algorithms: "ED" signs the BLAKE2b-512 hash of the content, "Ed" signs
    // the content itself.
    const std::string signature = signer.sign(kContent, "timestamp:1700000000", prehashed);
    auto verified = verify(signer.public_key_text(), signature, kContent);
    EXPECT_TRUE(verified) << verified.error();
    // Windows line ends are read the same.
    std::string crlf;
    for (char c : signature) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    EXPECT_TRUE(verify(signer.public_key_text(), crlf, kContent));
  }
  // With no content the helper never calls `update`, so this also shows that a verifier may be
  // finished straight after its start.
  auto empty = verify(signer.public_key_text(), signer.sign(""), "");
  EXPECT_TRUE(empty) << empty.error();
}

TEST(Minisign, RefusesWhatTheKeyDidNotSign) {
  MinisignSigner signer;
  MinisignSigner stranger;
  const std::string key = signer.public_key_text();
  const std::string good = signer.sign(kContent, "timestamp:1");
  std::string flipped = kContent;
  // Flips the lowest bit only, turning one 'q' into 'p'; the length stays the same.
  flipped[5000] ^= 1;
  // A valid signature file by the same key over the same content. Its fourth line is genuine but
  // covers another trusted comment, so moving it into `good` breaks only the tie between comment
  // and global signature.
  const std::string other_comment = signer.sign(kContent, "timestamp:2");
  struct Case {
    const char* name;
    std::string signature;
    std::string content;
    std::string error;
  };
  // The two cases with a stranger's key differ in the key id. With its own id the stranger is
  // refused by the id comparison; with the signer's id it gets past that, and the signature check
  // itself has to refuse it.
  const Case cases[] = {
      {"one bit of the package changed", good, flipped,
       "the update package does not match its signature"},
      {"the package cut short", good, kContent.substr(0, kContent.size() - 1),
       "the update package does not match its signature"},
      {"legacy kind, changed package", signer.sign(kContent, "t", false), flipped,
       "the update package does not match its signature"},
      {"another key", stranger.sign(kContent), kContent, "the update was signed with key "},
      {"another key claiming this key's id", stranger.with_key_id_of(signer).sign(kContent),
       kContent, "the update package does not match its signature"},
      {"trusted comment changed", replace_line(good, 2, "trusted comment: timestamp:9"), kContent,
       "the update signature's trusted comment does not match its global signature"},
      {"global signature of another comment", replace_line(good, 3, line_of(other_comment, 3)),
       kContent, "the update signature's trusted comment does not match its global signature"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto result = verify(key, c.signature, c.content);
    ASSERT_FALSE(result);
    // Only the beginning is compared, since the key ids are random and the expected text for
    // another key stops where the message goes on to name one.
    EXPECT_TRUE(result.error().starts_with(c.error)) << result.error();
  }
}

TEST(Minisign, RefusesMalformedFiles) {
  MinisignSigner signer;
  const std::string key = signer.public_key_text();
  const std::string signature = signer.sign(kContent);
  const std::string key_line = line_of(key, 1);
  struct Case {
    const char* name;
    std::string text;
    bool is_key;
  };
  // The key line is 42 bytes, 56 base64 characters, so dropping one character leaves an impossible
  // length. Swapping its first three characters keeps the length and changes the algorithm bytes.
  // The signature line loses four characters, three whole bytes, and so stays valid base64 but is
  // too short. For the missing global signature, `rfind` starts before the final '\n' and thus
  // finds the end of the third line.
  const Case cases[] = {
      {"key without its comment line", key_line + "\n", true},
      {"key with a third line", key + "more\n", true},
      {"key line not base64", replace_line(key, 1, key_line.substr(1)), true},
      {"key of another algorithm", replace_line(key, 1, "RGQ" + key_line.substr(3)), true},
      {"signature given as the key", signature, true},
      {"signature without trusted comment", replace_line(signature, 2, "comment: x"), false},
      {"signature line shortened", replace_line(signature, 1, line_of(signature, 1).substr(4)),
       false},
      {"global signature missing", signature.substr(0, signature.rfind('\n', signature.size() - 2)),
       false},
      {"key given as the signature", key, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.is_key)
      EXPECT_FALSE(read_minisign_public_key(c.text));
    else
      EXPECT_FALSE(read_minisign_signature(c.text));
  }
}

TEST(Minisign, ReadsTheProgramsBuiltInKey) {
  // The setting holds the whole two-line key file as base64, so this decoding yields the file's
  // text and the reader then decodes the key line inside it.
  auto text = decode_padded_base64(updater_pubkey());
  ASSERT_TRUE(text);
  auto key = read_minisign_public_key(std::string(text->begin(), text->end()));
  ASSERT_TRUE(key) << key.error();
  // The id its comment line names.
  EXPECT_EQ(key_id_text(key->key_id), "B2D452AAF73FA3FF");
}

// The real minisign tool and this reader agree on both formats, and the tests' own signer
// writes what the tool accepts.
TEST(Minisign, AgreesWithTheMinisignTool) {
  testing::TempDir dir;
  // Zero means that the shell ran and the command succeeded. A missing tool gives a non-zero
  // result, so the test fails rather than being skipped.
  const auto run = [&](const std::string& command) {
    return std::system((command + " >/dev/null 2>&1").c_str());
  };
  const auto pub = dir.path() / "chave.pub";
  const auto sec = dir.path() / "chave.key";
  const auto file = dir.path() / "pacote.tar";
  const auto sig = dir.path() / "pacote.tar.minisig";
  // `-W` makes a secret key without a password; otherwise the signing commands below would stop to
  // ask for one.
  ASSERT_EQ(run(fmt::format("minisign -G -W -p {} -s {}", pub.string(), sec.string())), 0);
  testing::write_file(file, kContent);
  // The leading space in " -l" matters, as the text is joined directly to `-S` in the command.
  for (const char* kind : {"", " -l"}) {
    SCOPED_TRACE(*kind ? "legacy" : "prehashed");
    ASSERT_EQ(run(fmt::format("minisign -S{} -s {} -m {} -x {} -t 'versão 5.11.0'", kind,
                              sec.string(), file.string(), sig.string())),
              0);
    auto verified = verify(testing::read_file(pub), testing::read_file(sig), kContent);
    EXPECT_TRUE(verified) << verified.error();
    EXPECT_EQ(read_minisign_signature(testing::read_file(sig))->trusted_comment, "versão 5.11.0");
    std::string changed = kContent;
    changed.back() = '!';
    EXPECT_FALSE(verify(testing::read_file(pub), testing::read_file(sig), changed));
  }

  // Now the other direction: the signer writes the key and signature and the tool verifies them.
  // `file` still holds `kContent` from above.
  MinisignSigner signer;
  testing::write_file(pub, signer.public_key_text());
  for (bool prehashed : {true, false}) {
    testing::write_file(sig, signer.sign(kContent, "timestamp:1", prehashed));
    EXPECT_EQ(run(fmt::format("minisign -V -p {} -m {} -x {}", pub.string(), file.string(),
                              sig.string())),
              0);
  }
}

}  // namespace
}  // namespace qv
