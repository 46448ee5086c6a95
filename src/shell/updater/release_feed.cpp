/*
 * Builds the address of the release feed, turns the answer into a ReleaseRecord and decides
 * whether it holds an update for this build. feed_request_url fills the placeholders of the
 * endpoint, read_release_record checks the shape of the JSON, and select_update compares versions
 * and picks a package. No request is made here and no state is kept between the steps. Bad input
 * comes back as an error text, while having nothing to offer is a success with an empty optional.
 */
#include "shell/updater/release_feed.h"

#include <fmt/format.h>

#include "common/json.h"
#include "config/app_config.h"
#include "config/semantic_version.h"
#include "shell/updater/update_platform.h"
#include "shell/updater/version_order.h"

namespace qv {

namespace {

// Works on unsigned bytes, so that the shift gives an index from 0 to 15 for non-ASCII bytes too.
// "1.2.0+5" becomes "1.2.0%2B5".
std::string percent_encode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 0xf]);
    }
  }
  return out;
}

// The search resumes after the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, or the loop would not end.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at)) {
    text.replace(at, from.size(), to);
    at += to.size();
  }
}

// Has three outcomes: the text, an empty optional for a missing or null member, and an error for a
// value of another type.
tl::expected<std::optional<std::string>, std::string> optional_text(const Json& object,
                                                                    const char* key) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (!it->is_string())
    return tl::unexpected(fmt::format("the release feed's `{}` is not text", key));
  return it->get<std::string>();
}

// Both members are required, and `where` names the object in the error text. Neither the address
// nor the signature is examined beyond being text.
tl::expected<ReleasePackage, std::string> read_package(const Json& object, std::string_view where) {
  if (!object.is_object())
    return tl::unexpected(fmt::format("the release feed's {} is not an object", where));
  auto text = [&](const char* key) -> tl::expected<std::string, std::string> {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string())
      return tl::unexpected(fmt::format("the release feed's {} has no text `{}`", where, key));
    return it->get<std::string>();
  };
  auto url = text("url");
  if (!url) return tl::unexpected(url.error());
  auto signature = text("signature");
  if (!signature) return tl::unexpected(signature.error());
  return ReleasePackage{std::move(*url), std::move(*signature)};
}

}  // namespace

std::string feed_request_url(std::string_view endpoint, std::string_view current_version) {
  std::string url(endpoint);
  // The later replacements also scan the version inserted here. Encoding turns its braces into %7B
  // and %7D, so a version cannot bring in a placeholder of its own.
  replace_all(url, CURRENT_VERSION_PLACEHOLDER, percent_encode(current_version));
  replace_all(url, TARGET_PLACEHOLDER, UPDATE_TARGET);
  replace_all(url, ARCH_PLACEHOLDER, UPDATE_ARCH);
  replace_all(url, BUNDLE_TYPE_PLACEHOLDER, UPDATE_BUNDLE_TYPE);
  return url;
}

tl::expected<ReleaseRecord, std::string> read_release_record(std::string_view text) {
  auto parsed = parse_single_json_rejecting_duplicates(text);
  if (!parsed) return tl::unexpected(std::string("the release feed is not one JSON value"));
  const Json& json = *parsed;
  if (!json.is_object()) return tl::unexpected(std::string("the release feed is not an object"));

  ReleaseRecord record;
  auto version = json.find("version");
  if (version == json.end() || !version->is_string())
    return tl::unexpected(std::string("the release feed has no text `version`"));
  // Kept as written; whether it is a valid version is found out only in select_update.
  record.version = version->get<std::string>();
  auto notes = optional_text(json, "notes");
  if (!notes) return tl::unexpected(notes.error());
  record.notes = std::move(*notes);
  auto date = optional_text(json, "pub_date");
  if (!date) return tl::unexpected(date.error());
  record.pub_date = std::move(*date);

  if (auto platforms = json.find("platforms"); platforms != json.end() && !platforms->is_null()) {
    if (!platforms->is_object())
      return tl::unexpected(std::string("the release feed's `platforms` is not an object"));
    // One malformed entry refuses the whole record, even when it belongs to another platform.
    for (const auto& [key, entry] : platforms->items()) {
      auto package = read_package(entry, fmt::format("platform `{}`", key));
      if (!package) return tl::unexpected(package.error());
      record.platforms.emplace(key, std::move(*package));
    }
  }
  // `contains` has to come first, because indexing a const object with a missing key is not
  // allowed.
  const bool has_url = json.contains("url") && !json["url"].is_null();
  const bool has_signature = json.contains("signature") && !json["signature"].is_null();
  // One member alone is enough to demand the pair: a record with `url` but no `signature` is an
  // error, not a record without a package.
  if (has_url || has_signature) {
    auto package = read_package(json, "record");
    if (!package) return tl::unexpected(package.error());
    record.package = std::move(*package);
  }
  return record;
}

tl::expected<std::optional<AvailableUpdate>, std::string> select_update(
    const ReleaseRecord& record, std::string_view current_version, std::string_view platform_key) {
  auto offered = parse_semantic_version(record.version);
  if (!offered) return tl::unexpected(fmt::format("the release feed's {}", offered.error()));
  auto current = parse_semantic_version(current_version);
  if (!current) return tl::unexpected(fmt::format("the running program's {}", current.error()));
  // An equal version counts as no update, so a program that already runs the offered release is
  // not offered it again.
  if (compare_precedence(*offered, *current) <= 0) return std::nullopt;

  // Points into `record` and is only borrowed; the returned update holds its own copy.
  const ReleasePackage* package = nullptr;
  // The platform's entry wins even when the record also has a top-level package. The map's
  // transparent comparison lets the string_view be looked up without building a string.
  if (auto it = record.platforms.find(platform_key); it != record.platforms.end())
    package = &it->second;
  else if (record.package)
    package = &*record.package;
  if (package == nullptr) return std::nullopt;
  return AvailableUpdate{std::string(current_version), record.version, record.pub_date,
                         record.notes, *package};
}

}  // namespace qv
