#pragma once
// The companion manifest: what companions exist, where their payloads are and which sizes and
// SHA-256 digests prove them. Read strictly and validated before anything trusts it.

#include <cstdint>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <vector>

namespace qv {

struct CompanionEntry {
  std::string key;                  // short name used by commands and the page
  std::string label;                // user-facing name inserted into messages
  std::string exe;                  // file name of the installed executable
  std::string sha256;               // digest of the executable, 64 lower-case hex digits
  std::uint64_t bytes = 0;          // exact size of the executable
  std::string payload;              // file name of the Brotli-compressed download
  std::string payload_sha256;       // digest of the payload
  std::uint64_t payload_bytes = 0;  // exact size of the payload, also the size shown to the user
};

struct CompanionManifest {
  std::string base_url;  // a payload's address is this followed directly by its file name
  std::vector<CompanionEntry> companions;  // in manifest order, which is the status list's order
};

// One JSON object with every field, no field twice, the right types; unknown keys are passed over.
// The failure is the reader's description, kept for diagnosis and never shown to the user.
tl::expected<CompanionManifest, std::string> read_companion_manifest(std::string_view text);

// The text of the first rule the manifest breaks.
tl::expected<void, std::string> validate_manifest(const CompanionManifest& manifest);

// Read, then validate.
tl::expected<CompanionManifest, std::string> load_companion_manifest(std::string_view text);

// 1 to 120 bytes of ASCII letters, digits, ".", "-" and "_", not starting with ".".
bool is_plain_file_name(std::string_view name);

}  // namespace qv
