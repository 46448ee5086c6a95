/*
 * Pins the values that build_app_config puts together: application identity, window, build and
 * bundle paths, content security policy and updater settings. The policy and the updater object
 * are also compared with the functions that produce them, then taken apart to check their content.
 * The updater key is decoded through two layers of base64 to show that its comment and its binary
 * part name the same key id. Two small helpers, one for splitting and one for base64, do the
 * parsing.
 */
#include "config/app_config.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace qv {
namespace {

// Keeps empty pieces: "a\n" split at "\n" gives "a" and "", and an empty text gives one empty
// piece. The separator must not be empty, or the search would never move forward.
std::vector<std::string> split(const std::string& text, const std::string& separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(separator, start);
    // When nothing more is found, at is npos and the count is larger than the rest, so substr
    // takes everything up to the end.
    parts.push_back(text.substr(start, at - start));
    if (at == std::string::npos) return parts;
    start = at + separator.size();
  }
}

// Standard base64 with its padding; nullopt when the text is not that.
std::optional<std::string> base64_decode(std::string_view text) {
  if (text.size() % 4 != 0) return std::nullopt;
  std::string out(text.size() / 4 * 3, '\0');
  const int written = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                                      reinterpret_cast<const unsigned char*>(text.data()),
                                      static_cast<int>(text.size()));
  if (written < 0) return std::nullopt;
  // EVP_DecodeBlock counts three bytes for each group of four characters, padding included, so the
  // zero bytes it gives for "=" have to be cut off. 56 characters without padding give 42 bytes;
  // one "=" would leave 41.
  const auto padding = std::count(text.end() - 2, text.end(), '=');
  out.resize(static_cast<std::size_t>(written) - static_cast<std::size_t>(padding));
  return out;
}

TEST(AppConfig, IdentityAndPackaging) {
  auto config = build_app_config();
  ASSERT_TRUE(config.has_value()) << config.error();
  EXPECT_EQ(config->app_name, "Quorvane Desktop");
  EXPECT_EQ(config->app_name.size(), 16u);
  EXPECT_EQ(config->app_version, "5.10.1");

  // Reverse-domain: three labels, then "desktop"; usable as one folder name.
  const auto& identifier = config->app_identifier;
  EXPECT_EQ(identifier.size(), 26u);
  const auto labels = split(identifier, ".");
  // Fatal, because back() and the label checks below need the pieces.
  ASSERT_EQ(labels.size(), 4u) << identifier;
  EXPECT_EQ(labels.back(), "desktop");
  for (const auto& label : labels) {
    EXPECT_FALSE(label.empty());
    EXPECT_TRUE(std::all_of(label.begin(), label.end(), [](char c) {
      // The cast matters: passing a negative char to islower or isdigit is undefined.
      return std::islower(static_cast<unsigned char>(c)) ||
             std::isdigit(static_cast<unsigned char>(c)) || c == '-';
    })) << label;
  }

  ASSERT_EQ(config->windows.size(), 1u);
  EXPECT_EQ(config->windows[0].label, "main");
  EXPECT_EQ(config->windows[0].title, config->app_name);

  EXPECT_EQ(config->build.front_end_dir, std::filesystem::path("../dist"));
  const Url& dev_server = config->build.dev_server_url;
  EXPECT_EQ(dev_server.scheme, "http");
  // Checked before the host is dereferenced on the next line.
  ASSERT_TRUE(dev_server.host.has_value());
  EXPECT_EQ(dev_server.host->text, "localhost");
  EXPECT_EQ(dev_server.port, 1430);
  EXPECT_EQ(dev_server.path_text(), "/");

  EXPECT_EQ(config->bundle.icons, std::vector<std::filesystem::path>{"icons/icon.ico"});
  // The helper is named without the .exe the installed file carries.
  EXPECT_EQ(config->bundle.helper_binaries,
            std::vector<std::filesystem::path>{"binaries/Quorvane-Credencial"});

  EXPECT_FALSE(config->security.dev_csp.has_value());
  EXPECT_FALSE(config->security.headers.has_value());
  EXPECT_FALSE(config->security.freeze_prototype);
}

TEST(AppConfig, ContentSecurityPolicyHasFourDirectivesAndNoScriptSource) {
  auto config = build_app_config();
  ASSERT_TRUE(config.has_value());
  ASSERT_TRUE(config->security.csp.has_value());
  const std::string& policy = *config->security.csp;
  EXPECT_EQ(policy, content_security_policy());
  EXPECT_NE(policy.back(), ';');
  // Without script-src, browsers apply default-src to scripts, so they are limited to 'self'.
  // Adding the directive would replace that limit.
  EXPECT_EQ(policy.find("script-src"), std::string::npos);

  const auto directives = split(policy, "; ");
  ASSERT_EQ(directives.size(), 4u) << policy;
  struct Expected {
    const char* name;
    std::vector<std::string> sources;
  };
  // Directives are compared by position, so their order is fixed as well. A directive that is
  // present replaces default-src for its kind, which is why 'self' is repeated where it is wanted
  // and connect-src does without it.
  const Expected expected[] = {
      {"default-src", {"'self'"}},
      {"connect-src", {"ipc:", "http://" + std::string(BRIDGE_HOST)}},
      {"img-src", {"'self'", "data:", "https://*." + std::string(MARKETPLACE_IMAGE_HOST)}},
      {"style-src", {"'self'"}},
  };
  for (std::size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(expected[i].name);
    auto words = split(directives[i], " ");
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.front(), expected[i].name);
    // The first word is the directive's name; what remains is its source list.
    words.erase(words.begin());
    EXPECT_EQ(words, expected[i].sources);
  }
  // The bridge is reached on loopback over plain HTTP.
  EXPECT_TRUE(std::string_view(BRIDGE_HOST).ends_with("localhost"));
}

TEST(AppConfig, UpdaterSettingsObject) {
  auto config = build_app_config();
  ASSERT_TRUE(config.has_value());
  ASSERT_EQ(config->plugin_settings.size(), 1u);
  const Json& updater = config->plugin_settings.at("updater");
  EXPECT_EQ(updater, build_updater_settings());

  // Serialised in key order, the windows object last.
  const std::string text = write_json(updater);
  const auto endpoints = text.find("\"endpoints\"");
  const auto pubkey = text.find("\"pubkey\"");
  const auto windows = text.find("\"windows\"");
  // A missing key gives npos, the largest value. That breaks the comparison for the first two
  // keys, and a missing "windows" is caught by the at() call below.
  EXPECT_TRUE(endpoints < pubkey && pubkey < windows) << text;
  EXPECT_EQ(updater.size(), 3u);
  EXPECT_EQ(updater.at("windows"), Json::parse(R"({"installMode":"passive"})"));

  ASSERT_TRUE(updater.at("endpoints").is_array());
  ASSERT_EQ(updater.at("endpoints").size(), 1u);
  const std::string endpoint = updater.at("endpoints")[0].get<std::string>();
  EXPECT_EQ(endpoint.size(), 81u) << endpoint;
  // The placeholder in double braces must stay in the configured address as it is; nothing here
  // fills it in.
  EXPECT_EQ(endpoint, "https://" + std::string(RELEASE_HOST) +
                          "/desktop/releases/latest.json?from={{current_version}}");
}

// The key is the base64 of a minisign public key file: a comment naming the key id, then "Ed",
// the same id and 32 bytes of Ed25519 public key, in base64.
TEST(AppConfig, UpdaterPublicKeyIsAMinisignPublicKey) {
  const std::string_view pubkey = updater_pubkey();
  // Two lines of 55 and 56 characters with a newline between them make 112 bytes, or 113 with a
  // final newline; base64 turns either into 152 characters.
  EXPECT_EQ(pubkey.size(), 152u);
  auto text = base64_decode(pubkey);
  ASSERT_TRUE(text.has_value());
  auto lines = split(*text, "\n");
  // A final newline leaves an empty last piece, which is dropped so that both forms of the file
  // count as two lines.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  ASSERT_EQ(lines.size(), 2u) << *text;

  const std::string prefix = "untrusted comment: minisign public key ";
  ASSERT_TRUE(lines[0].starts_with(prefix)) << lines[0];
  const std::string key_id_hex = lines[0].substr(prefix.size());
  ASSERT_EQ(key_id_hex.size(), 16u);

  auto key = base64_decode(lines[1]);
  ASSERT_TRUE(key.has_value());
  // 2 bytes of "Ed", 8 of key id and 32 of public key.
  ASSERT_EQ(key->size(), 42u);
  EXPECT_EQ(key->substr(0, 2), "Ed");
  // The comment shows the id as one little-endian 64-bit number in upper-case hex.
  std::string id_from_key;
  // The id fills bytes 2 to 9 and is read backwards: bytes 01 02 03 04 05 06 07 08 give
  // "0807060504030201". The cast keeps values above 7F from turning negative, and the width of two
  // keeps leading zeros.
  for (int i = 9; i >= 2; --i) {
    id_from_key += fmt::format("{:02X}", static_cast<unsigned char>((*key)[i]));
  }
  EXPECT_EQ(id_from_key, key_id_hex);
}

}  // namespace
}  // namespace qv
