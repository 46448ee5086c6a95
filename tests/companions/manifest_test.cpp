/*
 * Checks how a companion manifest text becomes a usable manifest. The built-in text is read and
 * compared field by field, then altered copies of a valid manifest go through
 * load_companion_manifest to pin the validation texts, their order and the strictness of the JSON
 * reading. The manager cases build a CompanionManager on such texts and show that concurrent
 * callers share one manifest object, and that a load failure reaches the caller as one general
 * text while manifest_failure keeps the detail.
 */
#include "companions/manifest.h"

#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <set>
#include <thread>
#include <vector>

#include "companion_fixture.h"
#include "companions/builtin_manifest.h"
#include "companions/companion_manager.h"
#include "companions/companion_texts.h"

namespace qv {
namespace {

using Ordered = nlohmann::ordered_json;

// The ordered JSON type keeps keys in the order of the text, so the result can be compared with
// the declared order; the default nlohmann type would sort them.
std::vector<std::string> keys_of(const Ordered& object) {
  std::vector<std::string> keys;
  for (const auto& [key, value] : object.items()) keys.push_back(key);
  return keys;
}

TEST(BuiltinManifest, HasTheReleaseEntriesInTheirForm) {
  const std::string_view text = builtin_companion_manifest_text();
  auto loaded = load_companion_manifest(text);
  ASSERT_TRUE(loaded) << loaded.error();

  // regex_match must cover the whole string, so the final slash and the version folder are both
  // required, while the host is left open.
  EXPECT_TRUE(std::regex_match(loaded->base_url,
                               std::regex("https://[a-z0-9.-]+/desktop/releases/5\\.10\\.1/")))
      << loaded->base_url;
  struct Row {
    const char* key;
    const char* label;
    const char* exe;
    std::uint64_t bytes;
    const char* payload;
    std::uint64_t payload_bytes;
  };
  const Row rows[] = {
      {"importer", "Componente de conexão", "Quorvane-Importador.exe", 90096640,
       "Quorvane-Importador.exe.br", 22992662},
      {"brain", "Brain local", "Quorvane-Brain.exe", 90082304, "Quorvane-Brain.exe.br", 22988271},
  };
  // Fatal on purpose: the loop below indexes two entries and would read past the end of a shorter
  // list.
  ASSERT_EQ(loaded->companions.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(rows[i].key);
    const CompanionEntry& entry = loaded->companions[i];
    EXPECT_EQ(entry.key, rows[i].key);
    EXPECT_EQ(entry.label, rows[i].label);
    EXPECT_EQ(entry.exe, rows[i].exe);
    EXPECT_EQ(entry.bytes, rows[i].bytes);
    EXPECT_EQ(entry.payload, rows[i].payload);
    EXPECT_EQ(entry.payload_bytes, rows[i].payload_bytes);
  }

  // The text itself: two-space indentation and the declared key order at both levels.
  const Ordered parsed = Ordered::parse(text);
  EXPECT_EQ(parsed.dump(2) + "\n", std::string(text));
  EXPECT_EQ(parsed["version"], "5.10.1");
  EXPECT_EQ(keys_of(parsed), (std::vector<std::string>{"version", "baseUrl", "companions"}));
  for (const auto& entry : parsed["companions"])
    EXPECT_EQ(keys_of(entry),
              (std::vector<std::string>{"key", "label", "exe", "sha256", "bytes", "payload",
                                        "payloadSha256", "payloadBytes"}));
}

// A valid manifest of two entries that each case changes in one way.
Ordered valid_manifest() { return testing::StandInCompanions{}.manifest(); }

// Each case makes one manifest from a change and compares the complete error text. Cases that
// break two rules at once fix which rule is reported first, so reordering the checks in the
// validator fails here even if each rule still works.
TEST(ValidateManifest, RulesInOrderWithTheirTexts) {
  using Change = std::function<void(Ordered&)>;
  struct Case {
    const char* name;
    Change change;
    const char* expected;  // "" when the manifest is valid
  };
  // The return type is spelled out because plain auto would return a copy of the entry, and the
  // edits would never reach the manifest.
  auto importer = [](Ordered& m) -> Ordered& { return m["companions"][0]; };
  auto brain = [](Ordered& m) -> Ordered& { return m["companions"][1]; };
  // 116 letters plus the 4 of ".exe" make 120 bytes, the longest name accepted; the case that puts
  // one more "a" in front reaches 121 and is refused.
  const std::string long_exe = std::string(116, 'a') + ".exe";  // 120 bytes
  const Case cases[] = {
      {"valid", [](Ordered&) {}, ""},
      {"no companions, bad base too",
       [](Ordered& m) {
         // Both the list and the base are bad here, and the expected text is the one about the
         // list, so that check has to come first.
         m["companions"] = Ordered::array();
         m["baseUrl"] = "ftp://x";
       },
       "manifesto sem auxiliares"},
      {"base exactly https://", [](Ordered& m) { m["baseUrl"] = "https://"; }, ""},
      {"base upper-case scheme", [](Ordered& m) { m["baseUrl"] = "HTTPS://release.test/"; },
       "origem dos auxiliares inválida"},
      {"base http", [](Ordered& m) { m["baseUrl"] = "http://release.test/"; },
       "origem dos auxiliares inválida"},
      {"base without final slash", [](Ordered& m) { m["baseUrl"] = "https://release.test/a"; },
       "origem dos auxiliares inválida"},
      {"base with ..", [](Ordered& m) { m["baseUrl"] = "https://release.test/a/../"; },
       "origem dos auxiliares inválida"},
      {"base shorter than the scheme", [](Ordered& m) { m["baseUrl"] = "https:/"; },
       "origem dos auxiliares inválida"},
      {"bad base reported before bad entries",
       [&](Ordered& m) {
         // The base lacks its final slash and the first key is empty; the base text must win over
         // the entry text.
         m["baseUrl"] = "https://x";
         importer(m)["key"] = "";
       },
       "origem dos auxiliares inválida"},
      {"empty key", [&](Ordered& m) { importer(m)["key"] = ""; }, "auxiliar sem identificação"},
      {"empty label", [&](Ordered& m) { brain(m)["label"] = ""; }, "auxiliar sem identificação"},
      {"exe upper case", [&](Ordered& m) { importer(m)["exe"] = "QUORVANE-IMPORTADOR.EXE"; },
       "nome de executável inválido para importer"},
      {"exe trailing space", [&](Ordered& m) { importer(m)["exe"] = "Quorvane-Importador.exe "; },
       "nome de executável inválido para importer"},
      {"exe with folder", [&](Ordered& m) { importer(m)["exe"] = "bin/Quorvane-Importador.exe"; },
       "nome de executável inválido para importer"},
      {"exe with backslash", [&](Ordered& m) { importer(m)["exe"] = "bin\\a.exe"; },
       "nome de executável inválido para importer"},
      {"exe one letter", [&](Ordered& m) { importer(m)["exe"] = "a.exe"; }, ""},
      {"exe only the ending", [&](Ordered& m) { importer(m)["exe"] = ".exe"; },
       "nome de executável inválido para importer"},
      {"exe without ending", [&](Ordered& m) { brain(m)["exe"] = "Quorvane-Brain"; },
       "nome de executável inválido para brain"},
      {"exe 120 bytes", [&](Ordered& m) { importer(m)["exe"] = long_exe; }, ""},
      {"exe 121 bytes", [&](Ordered& m) { importer(m)["exe"] = "a" + long_exe; },
       "nome de executável inválido para importer"},
      {"exe outside ASCII", [&](Ordered& m) { importer(m)["exe"] = "conexão.exe"; },
       "nome de executável inválido para importer"},
      {"payload without .br", [&](Ordered& m) { importer(m)["payload"] = "importador.bin"; }, ""},
      {"payload with colon", [&](Ordered& m) { brain(m)["payload"] = "c:brain.br"; },
       "nome de payload inválido para brain"},
      {"payload hidden", [&](Ordered& m) { brain(m)["payload"] = ".brain.br"; },
       "nome de payload inválido para brain"},
      {"one upper-case digit in the second entry",
       [&](Ordered& m) {
         // The digest keeps its length and stays hexadecimal, so the only thing wrong is the case
         // of one digit. The expected text ends in "brain", which shows that entries after the
         // first are checked too and named by their own key.
         std::string digest = brain(m)["sha256"];
         digest[10] = 'A';
         brain(m)["sha256"] = digest;
       },
       "hash inválido para brain"},
      {"payload digest too short",
       [&](Ordered& m) { importer(m)["payloadSha256"] = std::string(63, 'a'); },
       "hash inválido para importer"},
      {"digest not hex", [&](Ordered& m) { importer(m)["sha256"] = std::string(64, 'g'); },
       "hash inválido para importer"},
      {"bytes 0", [&](Ordered& m) { importer(m)["bytes"] = 0; }, "tamanho inválido para importer"},
      {"payloadBytes 0", [&](Ordered& m) { brain(m)["payloadBytes"] = 0; },
       "tamanho inválido para brain"},
      {"entry checks in order: exe before digest",
       [&](Ordered& m) {
         // The name lacks the .exe ending and the digest is empty; only the name is reported,
         // since loading stops at the first broken rule.
         importer(m)["exe"] = "x";
         importer(m)["sha256"] = "";
       },
       "nome de executável inválido para importer"},
      {"extra keys ignored at both levels",
       [&](Ordered& m) {
         // The braces build a JSON array and nullptr a JSON null: unknown keys are accepted
         // whatever kind of value they hold.
         m["notes"] = {1, 2};
         importer(m)["signature"] = nullptr;
       },
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Ordered manifest = valid_manifest();
    c.change(manifest);
    auto loaded = load_companion_manifest(manifest.dump(2));
    if (*c.expected == '\0') {
      EXPECT_TRUE(loaded) << loaded.error();
    } else {
      // Fatal, because error() may be read only when loading failed. It ends the whole test, so
      // later cases do not run after a manifest that loads unexpectedly.
      ASSERT_FALSE(loaded);
      EXPECT_EQ(loaded.error(), c.expected);
    }
  }
}

// These texts fail while being read, before the value rules matter, so only the failure itself is
// checked and not its wording.
TEST(ReadCompanionManifest, StrictReadingFailsTheWholeManifest) {
  const std::string valid = valid_manifest().dump(2);
  // Edits a copy of the valid text at the first occurrence of the given piece, so each case starts
  // from the same text.
  auto replace = [&](const std::string& from, const std::string& to) {
    std::string text = valid;
    const auto at = text.find(from);
    // A fatal assertion cannot be used in a lambda that returns a value. If the piece is absent,
    // the replace below throws out_of_range, so the case cannot pass with an unchanged text.
    EXPECT_NE(at, std::string::npos) << from;
    return text.replace(at, from.size(), to);
  };
  // 200 * 1024 + 3 is 204803, the importer's size. The space after the colon is what dump(2)
  // writes; with the compact dump() this piece would not be found.
  const std::string importer_bytes = "\"bytes\": " + std::to_string(200 * 1024 + 3);
  struct Case {
    const char* name;
    std::string text;
  };
  // Sizes must be written as unsigned integers: 2.04803e5 equals 204803 and is still refused. In
  // the case where companions is not a list, the added closing brace balances the one opened by
  // the replacement, so the text stays valid JSON and only the type is wrong.
  const Case cases[] = {
      {"not JSON", "{"},
      {"trailing value", valid + " {}"},
      {"a list", "[" + valid + "]"},
      {"key repeated inside an entry",
       replace("\"label\": \"Brain local\"", "\"label\": \"Brain local\", \"label\": \"x\"")},
      {"top-level key repeated",
       replace("\"version\"", "\"baseUrl\": \"https://a/\", \"version\"")},
      {"missing baseUrl", replace("\"baseUrl\"", "\"baseURL\"")},
      {"missing entry field", replace("\"payloadBytes\"", "\"payload_bytes\"")},
      {"size as text", replace(importer_bytes, "\"bytes\": \"204803\"")},
      {"negative size", replace(importer_bytes, "\"bytes\": -1")},
      {"fractional size", replace(importer_bytes, "\"bytes\": 204803.5")},
      {"size beyond 64 bits", replace(importer_bytes, "\"bytes\": 18446744073709551616")},
      {"size written as a float", replace(importer_bytes, "\"bytes\": 2.04803e5")},
      {"label not text", replace("\"Brain local\"", "null")},
      {"companions not a list", replace("\"companions\": [", "\"companions\": {\"a\": [") + "}"},
      {"entry not an object", replace("\"companions\": [", "\"companions\": [1,")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto loaded = load_companion_manifest(c.text);
    EXPECT_FALSE(loaded);
    // The manager turns any read failure into the one text the user sees.
    CompanionManager manager(c.text);
    auto entry = manager.find_companion_entry("importer");
    ASSERT_FALSE(entry);
    EXPECT_EQ(entry.error(), error_message_value(INCOMPLETE_INSTALLATION_TEXT));
    // The general text hides the cause from the user, but the manager must still hold it.
    EXPECT_TRUE(manager.manifest_failure().has_value());
  }
  // 18446744073709551615 is 2^64 - 1, the largest value the field can hold; one more is the
  // refused case above. It must arrive exact, which a detour through a double would not allow.
  auto largest =
      load_companion_manifest(replace(importer_bytes, "\"bytes\": 18446744073709551615"));
  ASSERT_TRUE(largest) << largest.error();
  EXPECT_EQ(largest->companions[0].bytes, 18446744073709551615u);
}

TEST(IsPlainFileName, Table) {
  struct Case {
    std::string name;
    bool plain;
  };
  // Accepted names here use ASCII letters, digits, dot, hyphen and underscore, do not start with a
  // dot and are 1 to 120 bytes long. Thus ".." fails on its first character, while "a..b" passes.
  const Case cases[] = {
      {"a", true},
      {"Quorvane-Brain.exe.br", true},
      {"a_b-c.D9", true},
      {"", false},
      {".hidden", false},
      {"a b", false},
      {"a/b", false},
      {"a\\b", false},
      {"c:a", false},
      {"ação", false},
      {std::string(120, 'x'), true},
      {std::string(121, 'x'), false},
      {"a\nb", false},
      {"..", false},
      {"a..b", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(is_plain_file_name(c.name), c.plain);
  }
}

TEST(CompanionManager, FindsEntriesByExactKey) {
  CompanionManager manager(valid_manifest().dump());
  auto importer = manager.find_companion_entry("importer");
  ASSERT_TRUE(importer);
  EXPECT_EQ((*importer)->label, "Componente de conexão");
  auto brain = manager.find_companion_entry("brain");
  ASSERT_TRUE(brain);
  EXPECT_EQ((*brain)->exe, "Quorvane-Brain.exe");
  // Near misses in letter case, surrounding spaces and length: the key is neither trimmed, folded
  // nor matched by prefix.
  for (const char* key : {"Importer", "", " importer", "importer ", "brains"}) {
    SCOPED_TRACE(key);
    auto missing = manager.find_companion_entry(key);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error(), error_message_value(UNKNOWN_FEATURE_TEXT));
  }
  // An unknown key is the caller's error and must not mark the manifest as unusable.
  EXPECT_FALSE(manager.manifest_failure());
}

TEST(CompanionManager, ReadsOnceForConcurrentFirstCallersAndAFailureStays) {
  CompanionManager good(valid_manifest().dump());
  // One slot per thread, so the writes need no lock. The vector must not grow while the threads
  // hold references into it.
  std::vector<const CompanionManifest*> seen(16, nullptr);
  {
    // The inner block ends the life of the threads: each jthread joins in its destructor, so all
    // slots are written before they are read below.
    std::vector<std::jthread> callers;
    for (auto& slot : seen)
      callers.emplace_back([&good, &slot] {
        auto manifest = good.get_companion_manifest();
        if (manifest) slot = *manifest;
      });
  }
  for (const auto* manifest : seen) {
    ASSERT_NE(manifest, nullptr);
    // Equal addresses mean that the callers got the same object and not separately read copies.
    EXPECT_EQ(manifest, seen.front());
  }

  Ordered broken = valid_manifest();
  broken["companions"][0]["bytes"] = 0;
  CompanionManager bad(broken.dump());
  // Repeated calls must give the same failure; asking for a valid entry does not get round it.
  for (int i = 0; i < 3; ++i) {
    auto manifest = bad.get_companion_manifest();
    ASSERT_FALSE(manifest);
    EXPECT_EQ(manifest.error().message(), INCOMPLETE_INSTALLATION_TEXT);
    auto entry = bad.find_companion_entry("brain");  // a valid entry, in an unusable manifest
    ASSERT_FALSE(entry);
    EXPECT_EQ(entry.error().message(), INCOMPLETE_INSTALLATION_TEXT);
  }
  // The detail names the entry and rule that failed, unlike the general text returned above.
  EXPECT_EQ(bad.manifest_failure(), "tamanho inválido para importer");
}

}  // namespace
}  // namespace qv
