// The scripts the shell injects come first among the policy's script hashes of the embedded
// fixture page, before the page's own inline script.
#include "shell/injected_scripts.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/embedded_assets.h"
#include "platform/embedded_front_end.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened reads as empty, so a wrong source folder shows up as a hash
// mismatch.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Computes the hash apart from the code under test. The 32 digest bytes become 44 base64
// characters and a closing NUL, which fit in the 64-byte buffer and end the string.
std::string sha256_source(std::string_view text) {
  unsigned char digest[32];
  unsigned int length = 0;
  EVP_Digest(text.data(), text.size(), digest, &length, EVP_sha256(), nullptr);
  unsigned char encoded[64] = {};
  EVP_EncodeBlock(encoded, digest, 32);
  return "'sha256-" + std::string(reinterpret_cast<char*>(encoded)) + "'";
}

TEST(EmbeddedAssets, ScriptHashesAreTheInjectedScriptsThenThePagesOwn) {
  const EmbeddedAssetSet set = embedded_front_end();
  std::vector<std::string> injected;
  for (std::string_view script : injected_script_sources())
    injected.push_back(sha256_source(script));
  // Must stop the test on failure, because both elements are indexed below.
  ASSERT_EQ(injected.size(), 2u);
  EXPECT_EQ(injected[0],
            sha256_source(read_file(fs::path(QV_SOURCE_DIR) / "src/shell/scripts/bridge.js")));

  // The hash covers the exact text, so this string must match the fixture page's script byte for
  // byte, including quotes and semicolon.
  const std::string inline_hash =
      sha256_source("document.documentElement.dataset.inlineScript = \"ran\";");
  const auto for_index = script_hashes_for_page(set, "/index.html");
  EXPECT_EQ(std::vector<std::string>(for_index.begin(), for_index.end()),
            (std::vector<std::string>{injected[0], injected[1], inline_hash}));
  // A page without inline hashes of its own still gets the injected ones.
  const auto for_other = script_hashes_for_page(set, "/about.html");
  EXPECT_EQ(std::vector<std::string>(for_other.begin(), for_other.end()), injected);
}

}  // namespace
}  // namespace qv
