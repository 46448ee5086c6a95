#pragma once
// Proving a downloaded payload and turning it into the executable: the payload's digest first,
// then the Brotli decoding into the new file with the unpacked bytes hashed as they are written.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <tl/expected.hpp>

namespace qv {

struct PayloadOutcome {
  enum class Kind {
    verified,    // both digests match; the new file holds the executable, flushed and closed
    mismatch,    // a digest does not match
    io_failure,  // `error` says what stopped it
  };
  Kind kind;
  std::error_code error;

  static PayloadOutcome verified() { return {Kind::verified, {}}; }
  static PayloadOutcome mismatch() { return {Kind::mismatch, {}}; }
  static PayloadOutcome io_failure(std::error_code error) { return {Kind::io_failure, error}; }
};

// Runs on the blocking pool. Leaves both files on disk whatever the outcome: the caller deletes
// them.
PayloadOutcome verify_and_unpack_payload(const std::filesystem::path& partial,
                                         const std::filesystem::path& new_file,
                                         std::string_view payload_sha256, std::string_view sha256,
                                         std::uint64_t bytes);

// Decodes the payload into the new file (created or truncated, executable), refusing more or
// fewer than `bytes` decoded bytes; returns the SHA-256 of what was written. Bytes beyond `bytes`
// are neither hashed nor written.
tl::expected<std::string, std::error_code> unpack_payload(const std::filesystem::path& partial,
                                                          const std::filesystem::path& new_file,
                                                          std::uint64_t bytes);

}  // namespace qv
