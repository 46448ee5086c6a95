/*
 * Turns manifest text into typed entries in two stages, first shape and types, then the rules on
 * the values. Both stages stop at the first problem and return its description, so a caller gets a
 * whole manifest or none. The loader chains them, and what it returns can be used for paths,
 * addresses and digest comparisons without checking those fields again.
 */
#include "companions/manifest.h"

#include <fmt/format.h>

#include "common/json.h"

namespace qv {

namespace {

using ReadError = tl::unexpected<std::string>;

// `where` is "manifest" or an indexed entry: the third entry without its executable gives
// "companions[2]: missing field `exe`".
std::string missing(std::string_view where, std::string_view key) {
  return fmt::format("{}: missing field `{}`", where, key);
}

std::string wrong_type(std::string_view where, std::string_view key, std::string_view expected) {
  return fmt::format("{}: field `{}` is not {}", where, key, expected);
}

tl::expected<std::string, std::string> read_text(const Json& object, std::string_view where,
                                                 const char* key) {
  auto it = object.find(key);
  if (it == object.end()) return ReadError(missing(where, key));
  if (!it->is_string()) return ReadError(wrong_type(where, key, "a string"));
  return it->get<std::string>();
}

// Negative numbers, fractions and integers beyond 64 bits are all the wrong type.
tl::expected<std::uint64_t, std::string> read_size(const Json& object, std::string_view where,
                                                   const char* key) {
  auto it = object.find(key);
  if (it == object.end()) return ReadError(missing(where, key));
  // 5 passes the first test; -5 is an integer but fails the sign test; 1.5 is neither kind.
  const bool size = it->is_number_unsigned() ||
                    (it->is_number_integer() && it->get<std::int64_t>() >= 0);  // "-0" is 0
  if (!size) return ReadError(wrong_type(where, key, "a non-negative 64-bit integer"));
  return it->get<std::uint64_t>();
}

// The entry's own key may be the field that is missing, so messages identify the entry by its
// position, counted from 0.
tl::expected<CompanionEntry, std::string> read_entry(const Json& value, std::size_t index) {
  const std::string where = fmt::format("companions[{}]", index);
  if (!value.is_object()) return ReadError(fmt::format("{}: not an object", where));
  CompanionEntry entry;
  struct TextField {
    const char* key;
    std::string CompanionEntry::*field;
  };
  // Pairs each JSON key with the member that receives it, so one loop reads all the text fields.
  // The spellings can differ, as with "payloadSha256" and payload_sha256.
  static constexpr TextField kTexts[] = {
      {"key", &CompanionEntry::key},         {"label", &CompanionEntry::label},
      {"exe", &CompanionEntry::exe},         {"sha256", &CompanionEntry::sha256},
      {"payload", &CompanionEntry::payload}, {"payloadSha256", &CompanionEntry::payload_sha256},
  };
  for (const auto& text : kTexts) {
    // Fields are read in table order, so an entry lacking both "label" and "exe" is reported for
    // "label".
    auto read = read_text(value, where, text.key);
    if (!read) return ReadError(read.error());
    entry.*text.field = std::move(*read);
  }
  auto bytes = read_size(value, where, "bytes");
  if (!bytes) return ReadError(bytes.error());
  entry.bytes = *bytes;
  auto payload_bytes = read_size(value, where, "payloadBytes");
  if (!payload_bytes) return ReadError(payload_bytes.error());
  entry.payload_bytes = *payload_bytes;
  return entry;
}

// Upper case is refused because digests are later compared as text with hex_digest's lower-case
// output; an upper-case digest would not match even the right file.
bool is_lower_hex_digest(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

}  // namespace

tl::expected<CompanionManifest, std::string> read_companion_manifest(std::string_view text) {
  auto value = parse_single_json(text);
  if (!value) return ReadError("not one JSON value");
  // A parsed object holds one value per key and cannot show that a key came twice, so the text is
  // parsed again with a stricter reader. Doing this second keeps the two messages apart: malformed
  // text has already been reported above.
  if (!parse_single_json_rejecting_duplicates(text)) return ReadError("a key is given twice");
  if (!value->is_object()) return ReadError("manifest: not an object");

  CompanionManifest manifest;
  auto base_url = read_text(*value, "manifest", "baseUrl");
  if (!base_url) return ReadError(base_url.error());
  manifest.base_url = std::move(*base_url);

  auto companions = value->find("companions");
  if (companions == value->end()) return ReadError(missing("manifest", "companions"));
  if (!companions->is_array()) return ReadError(wrong_type("manifest", "companions", "a list"));
  for (std::size_t i = 0; i < companions->size(); ++i) {
    auto entry = read_entry((*companions)[i], i);
    // One bad entry fails the whole manifest; entries read before it are dropped with it.
    if (!entry) return ReadError(entry.error());
    manifest.companions.push_back(std::move(*entry));
  }
  return manifest;
}

bool is_plain_file_name(std::string_view name) {
  if (name.empty() || name.size() > 120 || name.front() == '.') return false;
  // No slash, backslash or colon passes, so the name stays a single component when it is joined to
  // a folder or appended to the base address. With the leading dot refused, "." and ".." are out
  // too, while "a..b" is an ordinary name.
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '.' || c == '-' || c == '_';
    if (!plain) return false;
  }
  return true;
}

tl::expected<void, std::string> validate_manifest(const CompanionManifest& manifest) {
  if (manifest.companions.empty()) return ReadError("manifesto sem auxiliares");
  const std::string_view base = manifest.base_url;
  // The closing slash matters because the file name is appended directly: a base ending in "v1/"
  // with "a.br" gives "v1/a.br", but one ending in "v1" would give "v1a.br".
  if (!base.starts_with("https://") || !base.ends_with('/') ||
      base.find("..") != std::string_view::npos)
    return ReadError("origem dos auxiliares inválida");
  for (const CompanionEntry& entry : manifest.companions) {
    if (entry.key.empty() || entry.label.empty()) return ReadError("auxiliar sem identificação");
    const std::string_view exe = entry.exe;
    // ".exe" alone already fails the leading-dot rule, so the shortest accepted name has five
    // characters, such as "a.exe". The suffix must be lower case.
    if (!is_plain_file_name(exe) || exe.size() < 4 || !exe.ends_with(".exe"))
      return ReadError(fmt::format("nome de executável inválido para {}", entry.key));
    if (!is_plain_file_name(entry.payload))
      return ReadError(fmt::format("nome de payload inválido para {}", entry.key));
    if (!is_lower_hex_digest(entry.sha256) || !is_lower_hex_digest(entry.payload_sha256))
      return ReadError(fmt::format("hash inválido para {}", entry.key));
    if (entry.bytes == 0 || entry.payload_bytes == 0)
      return ReadError(fmt::format("tamanho inválido para {}", entry.key));
  }
  return {};
}

tl::expected<CompanionManifest, std::string> load_companion_manifest(std::string_view text) {
  auto manifest = read_companion_manifest(text);
  if (!manifest) return manifest;
  // Validation relies on the reader having filled in every field, so it runs only on a manifest
  // that was read completely.
  auto valid = validate_manifest(*manifest);
  if (!valid) return ReadError(valid.error());
  return manifest;
}

}  // namespace qv
