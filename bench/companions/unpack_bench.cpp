// Verify-and-unpack of an 86 MB companion from its Brotli payload (about 22 MB) against
// `sha256sum payload && brotli -dc payload | sha256sum` on the same file, both from the page
// cache. Prints the ratio (goal at most 1.1) and the peak resident set: the executable is never
// held in memory.

#include <brotli/encode.h>
#include <fmt/format.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "companions/sha256_file.h"
#include "companions/verify_and_unpack.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// A child process compresses generated bytes into a payload file and sends the digest of the
// uncompressed bytes back through a pipe. The parent hashes the payload, then times
// qv::verify_and_unpack_payload against the shell pipeline in alternation, keeping the fastest
// time of each. Both digests and the expected size go into every unpack call, and any outcome but
// verified stops the run. The memory figure is read last, so it covers all rounds of this process.
constexpr std::uint64_t kCompanionBytes = 90096640;
constexpr int kRounds = 5;

// Executable-like bytes: runs of noise between repeated text, about a quarter left after Brotli.
void fill_block(std::vector<unsigned char>& block, std::uint64_t offset, unsigned& state) {
  for (std::size_t i = 0; i < block.size(); ++i) {
    // The state is the caller's and moves on for every byte, text included. Starting it afresh for
    // each block would repeat the same noise every 1 MiB, which the encoder could match and
    // shrink.
    state = state * 1103515245u + 12345u;
    const std::uint64_t at = offset + i;
    // Of every 1,024 bytes the first 256 are noise and the rest text, whose letters shift by 0, 1
    // or 2 from one 4,096-byte stretch to the next. At 4352, 17 % 4 is 1, so it is text: index 8
    // gives 'a', and the shift of 1 makes it 'b'.
    block[i] = (at / 256) % 4 == 0
                   ? static_cast<unsigned char>(state >> 24)
                   : static_cast<unsigned char>("MZ-quorvane-"[at % 12] + (at / 4096) % 3);
  }
}

// Streams the executable through the encoder into the payload file; returns the executable's
// digest. Runs in a child process so that the encoder's memory is not counted below.
std::string write_payload(const fs::path& payload) {
  BrotliEncoderState* encoder = BrotliEncoderCreateInstance(nullptr, nullptr, nullptr);
  // Parameters have to be set before the first compress call. A window setting of 24 lets matches
  // reach back about 16 MiB.
  BrotliEncoderSetParameter(encoder, BROTLI_PARAM_QUALITY, 5);
  BrotliEncoderSetParameter(encoder, BROTLI_PARAM_LGWIN, 24);
  // The stream closes when this function returns, so the payload is completely written before the
  // child reports its digest.
  std::ofstream out(payload, std::ios::binary);
  qv::Sha256 hash;
  std::vector<unsigned char> block(1 << 20), encoded(1 << 20);
  unsigned state = 12345;
  for (std::uint64_t offset = 0; offset < kCompanionBytes;) {
    const std::size_t n =
        static_cast<std::size_t>(std::min<std::uint64_t>(block.size(), kCompanionBytes - offset));
    block.resize(n);
    fill_block(block, offset, state);
    hash.update(block.data(), n);
    offset += n;
    // The offset has already moved past this block, so equality marks the last one, and only that
    // one finishes the stream.
    const BrotliEncoderOperation op =
        offset == kCompanionBytes ? BROTLI_OPERATION_FINISH : BROTLI_OPERATION_PROCESS;
    std::size_t available_in = n;
    const std::uint8_t* next_in = block.data();
    // One call may leave input unread or output waiting, so the loop goes on until both are gone,
    // and on the last block until the encoder has written its ending.
    do {
      std::size_t available_out = encoded.size();
      std::uint8_t* next_out = encoded.data();
      if (!BrotliEncoderCompressStream(encoder, op, &available_in, &next_in, &available_out,
                                       &next_out, nullptr))
        std::exit(1);
      // What was produced is the buffer size less the room left; it can be zero while the encoder
      // is still gathering input.
      out.write(reinterpret_cast<const char*>(encoded.data()),
                static_cast<std::streamsize>(encoded.size() - available_out));
    } while (available_in > 0 || BrotliEncoderHasMoreOutput(encoder) ||
             (op == BROTLI_OPERATION_FINISH && !BrotliEncoderIsFinished(encoder)));
  }
  BrotliEncoderDestroyInstance(encoder);
  return hash.hex_digest();
}

std::string prepare(const fs::path& payload) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) std::exit(1);
  const pid_t child = ::fork();
  if (child == 0) {
    const std::string digest = write_payload(payload);
    // Sixty-four bytes fit in an empty pipe, so this does not wait for the reader. Leaving through
    // _exit skips the exit handlers and stream buffers copied from the parent.
    if (::write(pipe_ends[1], digest.data(), digest.size()) != 64) ::_exit(1);
    ::_exit(0);
  }
  ::close(pipe_ends[1]);
  char digest[64];
  std::size_t got = 0;
  while (got < sizeof digest) {
    const ssize_t n = ::read(pipe_ends[0], digest + got, sizeof digest - got);
    // Zero means that no writer is left. The parent closed its own write end above, so a child
    // that dies early, or a fork that failed, ends here instead of blocking the read forever.
    if (n <= 0) std::exit(1);
    got += static_cast<std::size_t>(n);
  }
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  // The exit status has a meaning only after a normal exit, hence the order of the two tests.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) std::exit(1);
  // The array has no terminating zero, so the length is given.
  return std::string(digest, sizeof digest);
}

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

}  // namespace

int main() {
  std::string pattern = (fs::temp_directory_path() / "qv-unpack-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path root = pattern;
  const fs::path payload = root / "Quorvane-Importador.exe.br.parcial";
  const fs::path new_file = root / "Quorvane-Importador.exe.novo";

  const std::string sha256 = prepare(payload);
  const auto payload_sha256 = qv::sha256_file(payload);  // also warms the page cache
  if (!payload_sha256) return 1;
  const std::string tool = fmt::format(
      "sha256sum '{0}' >/dev/null && brotli -dc '{0}' | sha256sum >/dev/null", payload.string());

  double best_unpack = 1e9, best_tool = 1e9;
  for (int round = 0; round < kRounds; ++round) {
    auto start = Clock::now();
    const auto outcome =
        qv::verify_and_unpack_payload(payload, new_file, *payload_sha256, sha256, kCompanionBytes);
    best_unpack = std::min(best_unpack, seconds_since(start));
    if (outcome.kind != qv::PayloadOutcome::Kind::verified) {
      std::fputs("the payload was not verified\n", stderr);
      return 1;
    }
    // Done between the two timings, so neither side pays for the removal and each round unpacks to
    // a name not in use.
    fs::remove(new_file);

    start = Clock::now();
    if (std::system(tool.c_str()) != 0) return 1;
    best_tool = std::min(best_tool, seconds_since(start));
  }
  // Read before the folder is removed, since the report below needs it.
  const auto payload_size = fs::file_size(payload);
  fs::remove_all(root);

  // RUSAGE_SELF leaves out child processes, so neither the encoder nor the shell tools add to the
  // peak.
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  const double ratio = best_unpack / best_tool;
  fmt::print("payload {:.1f} MB, executable {:.1f} MB\n", payload_size / 1048576.0,
             kCompanionBytes / 1048576.0);
  fmt::print("verify and unpack (written and flushed): {:.1f} ms\n", best_unpack * 1e3);
  fmt::print("sha256sum && brotli -dc | sha256sum:     {:.1f} ms\n", best_tool * 1e3);
  fmt::print("ratio {:.2f} (goal at most 1.1): {}\n", ratio, ratio <= 1.1 ? "met" : "missed");
  // Linux gives ru_maxrss in kibibytes: 20480 prints as 20.0.
  fmt::print("peak resident set: {:.1f} MB\n", usage.ru_maxrss / 1024.0);
  return 0;
}
