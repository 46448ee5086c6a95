/*
 * Compares sha256_file with published digests and with the system's sha256sum, using file sizes on
 * both sides of the read buffer. It also pins the error codes for paths that cannot be read, and
 * shows that Sha256 gives the same digest however its input is split.
 */
#include "companions/sha256_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>

#include "companion_fixture.h"

namespace qv {
namespace {

using testing::companion_bytes;
using testing::TempDir;
using testing::write_file;

// The digest as the system's own tool computes it.
std::string sha256sum(const std::filesystem::path& path) {
  // The quotes are needed because the case names, and so the file names, contain spaces.
  const std::string command = "sha256sum '" + path.string() + "'";
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return {};
  char line[256] = {};
  const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
  ::pclose(pipe);
  // The tool prints 64 hex digits before the file name. A failed read gives an empty string, which
  // matches no digest, so the test fails rather than passing unchecked.
  return read ? std::string(line).substr(0, 64) : std::string();
}

TEST(Sha256File, KnownDigestsAndSizesAroundTheBuffer) {
  TempDir dir;
  struct Case {
    const char* name;
    std::string bytes;
    const char* known;  // null: compare with sha256sum
  };
  // An error at a chunk boundary would show at one byte less, exactly one chunk or one byte more.
  const Case cases[] = {
      {"empty", "", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"one chunk less one", companion_bytes(COMPANION_IO_CHUNK - 1, 3), nullptr},
      {"one chunk", companion_bytes(COMPANION_IO_CHUNK, 4), nullptr},
      {"one chunk and one", companion_bytes(COMPANION_IO_CHUNK + 1, 5), nullptr},
      {"two chunks and some", companion_bytes(2 * COMPANION_IO_CHUNK + 17, 6), nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto path = dir.path() / c.name;
    write_file(path, c.bytes);
    auto digest = sha256_file(path);
    ASSERT_TRUE(digest) << digest.error().message();
    EXPECT_EQ(*digest, c.known != nullptr ? std::string(c.known) : sha256sum(path));
  }
}

TEST(Sha256File, ReportsTheErrorThatStoppedIt) {
  TempDir dir;
  auto missing = sha256_file(dir.path() / "nada.exe");
  ASSERT_FALSE(missing);
  // Error codes are equal only if their categories match too, so the same number in the generic
  // category would fail.
  EXPECT_EQ(missing.error(), std::error_code(ENOENT, std::system_category()));
  auto folder = sha256_file(dir.path());
  ASSERT_FALSE(folder);
  EXPECT_EQ(folder.error(), std::error_code(EISDIR, std::system_category()));
}

TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
  const std::string bytes = companion_bytes(300000, 7);
  Sha256 whole;
  whole.update(bytes.data(), bytes.size());
  Sha256 pieces;
  // Pieces grow as 1, 4, 13, 40 and so on, crossing the 64-byte blocks of SHA-256 at uneven
  // places. After eleven pieces 132854 bytes are done; the twelfth would be 265720 long and is cut
  // to the remaining 167146.
  for (std::size_t at = 0, step = 1; at < bytes.size(); at += step, step = step * 3 + 1)
    pieces.update(bytes.data() + at, std::min(step, bytes.size() - at));
  EXPECT_EQ(pieces.hex_digest(), whole.hex_digest());
}

}  // namespace
}  // namespace qv
