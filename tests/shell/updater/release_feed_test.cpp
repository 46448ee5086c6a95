/*
 * Checks the decisions that lead to an offered update: how versions are ordered, how the feed's
 * address is built, how the feed's JSON becomes a record, and which package is picked from it. All
 * of it works on text and values in memory, with no network. The record that reading produces is
 * what selection takes, along with the running version and the platform's name. Selection has
 * three outcomes: an error, no update, or an update.
 */
#include "shell/updater/release_feed.h"

#include <gtest/gtest.h>

#include "config/app_config.h"
#include "shell/updater/version_order.h"

namespace qv {
namespace {

// `value()` throws when the text does not parse, so a mistyped version fails the test instead of
// comparing something else.
SemanticVersion version(const char* text) { return parse_semantic_version(text).value(); }

TEST(VersionOrder, FollowsSemanticVersionPrecedence) {
  // Each is below the next.
  const char* ascending[] = {
      "0.9.9",
      "1.0.0-0",
      "1.0.0-1",
      "1.0.0-2",
      "1.0.0-10",
      "1.0.0-alpha",
      "1.0.0-alpha.1",
      "1.0.0-alpha.beta",
      "1.0.0-beta",
      "1.0.0-beta.2",
      "1.0.0-beta.11",
      "1.0.0-rc.1",
      "1.0.0",
      "1.0.1",
      "1.2.0",
      "1.10.0",
      "5.10.1",
      "5.10.2",
      "5.11.0",
      "10.0.0",
      "18446744073709551615.0.0",
  };
  // Compares the 21 versions as 20 neighbouring pairs, each in both directions, so an ordering
  // that always answers "less" would fail. Several pairs separate numeric from text order:
  // `1.0.0-2` is below `1.0.0-10`, and `1.2.0` below `1.10.0`, though as text they sort the other
  // way. The last major number is 2^64 - 1, the largest an unsigned 64-bit integer holds.
  for (std::size_t i = 0; i + 1 < std::size(ascending); ++i) {
    SCOPED_TRACE(std::string(ascending[i]) + " < " + ascending[i + 1]);
    EXPECT_EQ(compare_precedence(version(ascending[i]), version(ascending[i + 1])),
              std::strong_ordering::less);
    EXPECT_EQ(compare_precedence(version(ascending[i + 1]), version(ascending[i])),
              std::strong_ordering::greater);
  }
  // Build metadata after `+` takes no part in precedence, so a rebuild of the same version counts
  // as equal.
  EXPECT_EQ(compare_precedence(version("5.10.1+build.7"), version("5.10.1")),
            std::strong_ordering::equal);
  // Pre-release numbers longer than any integer still order by value.
  EXPECT_EQ(compare_precedence(version("1.0.0-99999999999999999999"),
                               version("1.0.0-100000000000000000000")),
            std::strong_ordering::less);
}

TEST(ReleaseFeed, RequestAddressReplacesThePlaceholders) {
  // Uses the program's own endpoint setting, so a change to that setting has to be followed here.
  EXPECT_EQ(feed_request_url(update_endpoint(), "5.10.1"),
            "https://cdn.quorvane.com.br/desktop/releases/latest.json?from=5.10.1");
  // The version is percent-encoded as it is put in, `+` becoming `%2B` and the space `%20`; a bare
  // `+` in a query is often read as a space. A placeholder that occurs twice is replaced both
  // times.
  EXPECT_EQ(
      feed_request_url("https://h/{{target}}/{{arch}}/{{bundle_type}}?from={{current_version}}"
                       "&again={{current_version}}",
                       "1.0.0-rc.1+b 2"),
      "https://h/linux/x86_64/tar?from=1.0.0-rc.1%2Bb%202&again=1.0.0-rc.1%2Bb%202");
}

TEST(ReleaseFeed, ReadsTheReleaseRecord) {
  // The members `extra` and `unknown` must be ignored, so that a feed can gain fields without
  // breaking programs already installed.
  auto record = read_release_record(R"({
    "version": "5.11.0", "notes": "Novidades", "pub_date": "2025-06-01T12:00:00Z",
    "platforms": {
      "linux-x86_64": {"url": "https://h/l.tar", "signature": "c2ln"},
      "windows-x86_64": {"url": "https://h/w.exe", "signature": "d2lu", "extra": 1}
    },
    "unknown": [1, 2]
  })");
  ASSERT_TRUE(record) << record.error();
  EXPECT_EQ(record->version, "5.11.0");
  EXPECT_EQ(record->notes, "Novidades");
  EXPECT_EQ(record->pub_date, "2025-06-01T12:00:00Z");
  ASSERT_EQ(record->platforms.size(), 2u);
  EXPECT_EQ(record->platforms.at("linux-x86_64"), (ReleasePackage{"https://h/l.tar", "c2ln"}));
  // `package` is filled only from a `url` and `signature` at the top level, never from the
  // platforms.
  EXPECT_FALSE(record->package);

  // The other form of the feed, with one package at the top level and no platforms. A `notes` of
  // null reads the same as one that is absent.
  auto minimal = read_release_record(
      R"({"version":"6.0.0","notes":null,"url":"https://h/p.tar","signature":"cA=="})");
  ASSERT_TRUE(minimal) << minimal.error();
  EXPECT_FALSE(minimal->notes);
  EXPECT_FALSE(minimal->pub_date);
  EXPECT_EQ(minimal->package, (ReleasePackage{"https://h/p.tar", "cA=="}));
}

TEST(ReleaseFeed, RefusesRecordsItCannotTrust) {
  struct Case {
    const char* name;
    const char* text;
    const char* error;
  };
  // A repeated member is refused outright, since otherwise the version that counts would depend on
  // which of the two the parser keeps. Messages about a platform name it, while those about the
  // top-level package speak of the record.
  const Case cases[] = {
      {"not JSON", "<html>", "the release feed is not one JSON value"},
      {"not an object", "[]", "the release feed is not an object"},
      {"no version", R"({"notes":"x"})", "the release feed has no text `version`"},
      {"version a number", R"({"version":5})", "the release feed has no text `version`"},
      {"repeated member", R"({"version":"5.11.0","version":"1.0.0"})",
       "the release feed is not one JSON value"},
      {"notes not text", R"({"version":"5.11.0","notes":3})",
       "the release feed's `notes` is not text"},
      {"platforms a list", R"({"version":"5.11.0","platforms":[]})",
       "the release feed's `platforms` is not an object"},
      {"platform without signature",
       R"({"version":"5.11.0","platforms":{"linux-x86_64":{"url":"https://h/p"}}})",
       "the release feed's platform `linux-x86_64` has no text `signature`"},
      {"url without signature", R"({"version":"5.11.0","url":"https://h/p"})",
       "the release feed's record has no text `signature`"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto record = read_release_record(c.text);
    // Stops here if a record was accepted, because reading `error()` from a success is not valid.
    ASSERT_FALSE(record);
    EXPECT_EQ(record.error(), c.error);
  }
}

TEST(ReleaseFeed, OffersOnlyANewerReleaseWithAPackageForThisPlatform) {
  // One record serves all the cases; each pass sets `version` and `package` again, so nothing
  // carries over from the case before.
  ReleaseRecord record;
  record.notes = "Notas";
  record.pub_date = "2025-06-01T12:00:00Z";
  record.platforms["linux-x86_64"] = {"https://h/l.tar", "bA=="};
  record.platforms["windows-x86_64"] = {"https://h/w.exe", "dw=="};
  struct Case {
    const char* name;
    const char* offered;
    const char* platform;
    bool top_level_package;
    std::optional<std::string> url;  // of the update; none: no update
  };
  // The running version is 5.10.1 throughout. `5.9.9` must count as older although it sorts after
  // `5.10.1` as text, and `5.10.1-rc.1` is older because a pre-release comes before its release.
  // The platform's own entry is looked up first, and the top-level package serves only when there
  // is none.
  const Case cases[] = {
      {"newer patch", "5.10.2", "linux-x86_64", false, "https://h/l.tar"},
      {"newer minor, numeric order", "5.100.0", "linux-x86_64", false, "https://h/l.tar"},
      {"same version", "5.10.1", "linux-x86_64", false, std::nullopt},
      {"older version", "5.9.9", "linux-x86_64", false, std::nullopt},
      {"pre-release of the running version", "5.10.1-rc.1", "linux-x86_64", false, std::nullopt},
      {"pre-release of the next version", "5.10.2-rc.1", "linux-x86_64", false, "https://h/l.tar"},
      {"same version with build metadata", "5.10.1+2", "linux-x86_64", false, std::nullopt},
      {"no entry for this platform", "6.0.0", "linux-aarch64", false, std::nullopt},
      {"no entry, the record's own package", "6.0.0", "linux-aarch64", true, "https://h/top.tar"},
      {"the entry wins over the record's package", "6.0.0", "linux-x86_64", true,
       "https://h/l.tar"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    record.version = c.offered;
    record.package =
        c.top_level_package
            ? std::optional<ReleasePackage>(ReleasePackage{"https://h/top.tar", "dA=="})
            : std::nullopt;
    auto update = select_update(record, "5.10.1", c.platform);
    // The outer result says whether the record could be judged, the inner one whether there is an
    // update. Having none is a success, not an error.
    ASSERT_TRUE(update) << update.error();
    if (!c.url) {
      EXPECT_FALSE(*update);
      continue;
    }
    ASSERT_TRUE(*update);
    EXPECT_EQ((*update)->package.url, *c.url);
    EXPECT_EQ((*update)->version, c.offered);
    EXPECT_EQ((*update)->current_version, "5.10.1");
    EXPECT_EQ((*update)->body, "Notas");
    EXPECT_EQ((*update)->date, "2025-06-01T12:00:00Z");
  }

  // A version that cannot be parsed is an error and not "no update", so a broken feed does not
  // pass for being up to date.
  record.version = "v5.11.0";
  auto unreadable = select_update(record, "5.10.1", "linux-x86_64");
  ASSERT_FALSE(unreadable);
  EXPECT_EQ(unreadable.error(),
            "the release feed's invalid semantic version `v5.11.0`: major number `v5` is not a "
            "number");
}

}  // namespace
}  // namespace qv
