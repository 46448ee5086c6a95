#pragma once
// The release feed: the request address built from the configured endpoint, the release record
// the server answers, and the update it offers this build.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>

namespace qv {

inline constexpr std::string_view TARGET_PLACEHOLDER = "{{target}}";
inline constexpr std::string_view ARCH_PLACEHOLDER = "{{arch}}";
inline constexpr std::string_view BUNDLE_TYPE_PLACEHOLDER = "{{bundle_type}}";

// The package of one platform: its address and the minisign signature file, in standard base64.
struct ReleasePackage {
  std::string url;
  std::string signature;
  bool operator==(const ReleasePackage&) const = default;
};

// {"version", "notes"?, "pub_date"?, "platforms"?: {key: {"url", "signature"}}, "url"?,
// "signature"?}; other members are ignored.
struct ReleaseRecord {
  std::string version;
  std::optional<std::string> notes;
  std::optional<std::string> pub_date;
  std::map<std::string, ReleasePackage, std::less<>> platforms;
  std::optional<ReleasePackage> package;  // the top-level "url" and "signature"
};

// What a check found: a release newer than the running version, with this platform's package.
struct AvailableUpdate {
  std::string current_version;
  std::string version;
  std::optional<std::string> date;  // the record's pub_date as written
  std::optional<std::string> body;  // the release notes
  ReleasePackage package;
  bool operator==(const AvailableUpdate&) const = default;
};

// The endpoint with each placeholder replaced: the current version (percent-encoded, so a "+"
// of build metadata survives the query), this build's target, processor and package kind.
std::string feed_request_url(std::string_view endpoint, std::string_view current_version);

// Reads the server's answer. An object that repeats a member is refused: which one counts would
// be a guess.
tl::expected<ReleaseRecord, std::string> read_release_record(std::string_view text);

// The update for this platform when the record's version is newer than the current one: the
// platform's entry, else the record's own package. A newer release without a package for this
// platform is no update for it.
tl::expected<std::optional<AvailableUpdate>, std::string> select_update(
    const ReleaseRecord& record, std::string_view current_version, std::string_view platform_key);

}  // namespace qv
