// verify_and_unpack_payload on real files: digests first, the size rules, malformed streams.

#include "companions/verify_and_unpack.h"

#include <gtest/gtest.h>

#include <functional>

#include "companions/payload_error.h"
#include "download_fixture.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using Kind = PayloadOutcome::Kind;
using testing::sha256_of;

// A private folder with the two paths of one unpacking. The folder is declared first because
// members are initialised in that order and both paths are built from it.
struct Files {
  testing::TempDir dir;
  fs::path partial = dir.path() / "Quorvane-Importador.exe.br.parcial";
  fs::path new_file = dir.path() / "Quorvane-Importador.exe.novo";
};

// Runs each combination of served bytes and declared values through the whole function, then
// checks the outcome and what is left on disk.
TEST(VerifyAndUnpackPayload, Outcomes) {
  // Several decoded blocks and writer buffers long.
  const std::string executable = testing::compressible_bytes(3 * 1024 * 1024 + 17, 3);
  const std::string payload = testing::brotli_compress(executable);
  std::string other = executable;
  // Flipping one bit keeps the length, so only the digest can tell this executable from the
  // expected one.
  other[other.size() / 3] ^= 1;
  const std::string other_payload = testing::brotli_compress(other);
  const std::string cut = payload.substr(0, payload.size() / 2);
  std::string malformed = payload;
  // The first 16 bytes stay as they were, so the damage lies inside the stream and not at its
  // start.
  for (std::size_t i = 16; i < 64; ++i) malformed[i] = '\xff';
  const std::string trailing = payload + "x";

  struct Case {
    const char* name;
    std::string served;          // the partial file's bytes
    // In the cut, malformed and trailing cases this is the digest of the damaged bytes themselves.
    // The payload check therefore passes and the decoder has to find the fault.
    std::string payload_sha256;  // expected
    std::string sha256;          // expected
    std::uint64_t bytes;         // expected
    Kind kind;
    std::error_code error;
    std::optional<std::size_t> new_file;  // its size afterwards; nullopt: never created
  };
  const std::uint64_t size = executable.size();
  // The executable has 3 * 1024 * 1024 + 17 = 3145745 bytes. Declared one byte smaller, the file
  // stops at 3145728, within the limit; declared one byte larger, it is written in full and only
  // then found too short.
  const Case cases[] = {
      {"released payload",
       payload,
       sha256_of(payload),
       sha256_of(executable),
       size,
       Kind::verified,
       {},
       size},
      {"payload digest differs: not decoded",
       payload,
       sha256_of(other_payload),
       sha256_of(executable),
       size,
       Kind::mismatch,
       {},
       std::nullopt},
      {"same size, other executable",
       other_payload,
       sha256_of(other_payload),
       sha256_of(executable),
       size,
       Kind::mismatch,
       {},
       size},
      {"one byte more than declared", payload, sha256_of(payload), sha256_of(executable), size - 1,
       Kind::io_failure, PayloadError::larger_than_declared, 3 * 1024 * 1024},
      {"fewer bytes than declared", payload, sha256_of(payload), sha256_of(executable), size + 1,
       Kind::io_failure, PayloadError::smaller_than_declared, size},
      {"stream cut short",
       cut,
       sha256_of(cut),
       sha256_of(executable),
       size,
       Kind::io_failure,
       PayloadError::malformed_stream,
       {}},
      {"malformed stream",
       malformed,
       sha256_of(malformed),
       sha256_of(executable),
       size,
       Kind::io_failure,
       PayloadError::malformed_stream,
       {}},
      {"bytes after the end of the stream",
       trailing,
       sha256_of(trailing),
       sha256_of(executable),
       size,
       Kind::io_failure,
       PayloadError::malformed_stream,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New folders for each case, so a file left by one case cannot satisfy the existence checks of
    // the next.
    Files files;
    testing::write_file(files.partial, c.served);
    const PayloadOutcome outcome = verify_and_unpack_payload(files.partial, files.new_file,
                                                             c.payload_sha256, c.sha256, c.bytes);
    EXPECT_EQ(outcome.kind, c.kind);
    EXPECT_EQ(outcome.error, c.error) << outcome.error.message();
    EXPECT_EQ(testing::read_file(files.partial), c.served) << "the payload is left for the caller";
    // Only a payload mismatch promises that no file was created. For broken streams an empty size
    // means that the amount written is not fixed, and only the upper bound below applies.
    if (c.kind == Kind::mismatch && !c.new_file) {
      EXPECT_FALSE(fs::exists(files.new_file));
    }
    if (c.new_file) {
      // Fatal, since file_size throws for a missing file.
      ASSERT_TRUE(fs::exists(files.new_file));
      EXPECT_EQ(fs::file_size(files.new_file), *c.new_file);
    }
    // Compares the content itself, so a verified outcome does not rest on the digests alone.
    if (c.kind == Kind::verified) {
      EXPECT_EQ(testing::read_file(files.new_file), executable);
    }
    if (c.kind == Kind::io_failure && fs::exists(files.new_file)) {
      EXPECT_LE(fs::file_size(files.new_file), c.bytes) << "never more than declared";
    }
  }
}

// Covers both ends of the operation: first no partial file to read, then a new file that cannot be
// opened for writing.
TEST(VerifyAndUnpackPayload, InputOutputErrorsKeepTheirSystemCode) {
  Files files;
  const std::string executable = testing::compressible_bytes(1000, 4);
  const std::string payload = testing::brotli_compress(executable);
  auto outcome = verify_and_unpack_payload(files.partial, files.new_file, sha256_of(payload),
                                           sha256_of(executable), executable.size());
  EXPECT_EQ(outcome.kind, Kind::io_failure);
  // Comparing with std::errc goes through the error condition, so a code from the system category
  // matches by meaning.
  EXPECT_EQ(outcome.error, std::errc::no_such_file_or_directory);

  // The new file cannot be created where a folder holds its name.
  testing::write_file(files.partial, payload);
  // The payload is now present and its digest is right, so the folder in the way is the only cause
  // of failure.
  fs::create_directories(files.new_file);
  outcome = verify_and_unpack_payload(files.partial, files.new_file, sha256_of(payload),
                                      sha256_of(executable), executable.size());
  EXPECT_EQ(outcome.kind, Kind::io_failure);
  EXPECT_EQ(outcome.error, std::errc::is_a_directory);
}

TEST(UnpackPayload, ReplacesAnOlderNewFileAndReturnsTheDigestOfWhatItWrote) {
  Files files;
  const std::string executable = testing::compressible_bytes(5000, 5);
  testing::write_file(files.partial, testing::brotli_compress(executable));
  // The old file is longer than the new content, 20000 bytes against 5000. If it were not
  // truncated, its tail would remain and the comparison below would fail.
  testing::write_file(files.new_file, std::string(20000, 'x'));
  // unpack_payload takes only the declared size; the digest it returns is left for the caller to
  // compare.
  auto digest = unpack_payload(files.partial, files.new_file, executable.size());
  ASSERT_TRUE(digest) << digest.error().message();
  EXPECT_EQ(*digest, sha256_of(executable));
  EXPECT_EQ(testing::read_file(files.new_file), executable);

  // An empty executable is an empty stream, not an error.
  testing::write_file(files.partial, testing::brotli_compress(""));
  // A declared size of 0 is accepted when the stream decodes to nothing, and the digest is that of
  // empty input.
  digest = unpack_payload(files.partial, files.new_file, 0);
  ASSERT_TRUE(digest);
  EXPECT_EQ(*digest, sha256_of(""));
}

}  // namespace
}  // namespace qv
