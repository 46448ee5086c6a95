/*
 * Proves a downloaded payload, decompresses it into a new file and proves the result. The
 * compressed file is hashed in a first pass; a second pass decodes it block by block, and each
 * block is counted, hashed and written before the next is decoded. Memory use therefore depends on
 * the chunk size and the decoder, not on the executable's size. The caller receives a single
 * outcome that separates differing digests from failures along the way.
 */
#include "companions/verify_and_unpack.h"

#include <brotli/decode.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "common/file_descriptor.h"
#include "common/os_error.h"
#include "companions/buffered_writer.h"
#include "companions/payload_error.h"
#include "companions/sha256_file.h"

namespace qv {

namespace {

// Up to `size` bytes; 0 at the end of the file.
tl::expected<std::size_t, std::error_code> read_some(const FileDescriptor& file,
                                                     unsigned char* data, std::size_t size) {
  for (;;) {
    const ssize_t got = ::read(file.get(), data, size);
    if (got >= 0) return static_cast<std::size_t>(got);
    if (errno != EINTR) return tl::unexpected(last_os_error());
  }
}

struct DecoderDeleter {
  void operator()(BrotliDecoderState* state) const { BrotliDecoderDestroyInstance(state); }
};

// Decoded bytes in blocks of up to COMPANION_IO_CHUNK, read through an input buffer of the same
// size.
class BrotliBlockReader {
 public:
  explicit BrotliBlockReader(const FileDescriptor& file)
      : file_(file),
        decoder_(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr)),
        input_(std::make_unique_for_overwrite<unsigned char[]>(COMPANION_IO_CHUNK)) {
    if (!decoder_) throw std::bad_alloc();
  }

  // Fills `block` as far as the stream allows; 0 at the end of the decoded stream. A stream that
  // is malformed, cut short or followed by more bytes fails once the bytes before the fault have
  // been handed out.
  tl::expected<std::size_t, std::error_code> read(unsigned char* block) {
    std::size_t available_out = COMPANION_IO_CHUNK;
    unsigned char* next_out = block;
    // Ends when the block is full, the stream is complete or a fault is pending. A decoder asking
    // for more output room matches none of the branches below; it has filled the block, so the
    // loop stops by itself.
    while (available_out > 0 && !finished_) {
      if (pending_error_) break;
      const BrotliDecoderResult result = BrotliDecoderDecompressStream(
          decoder_.get(), &available_in_, &next_in_, &available_out, &next_out, nullptr);
      if (result == BROTLI_DECODER_RESULT_ERROR) {
        pending_error_ = PayloadError::malformed_stream;
      } else if (result == BROTLI_DECODER_RESULT_SUCCESS) {
        finished_ = true;
        // Input left over after the end of the stream belongs to no valid payload.
        if (available_in_ > 0) pending_error_ = PayloadError::malformed_stream;
      } else if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT) {
        // The decoder asks for more only after consuming all it was given, so overwriting the
        // input buffer loses nothing.
        auto got = read_some(file_, input_.get(), COMPANION_IO_CHUNK);
        if (!got) {
          pending_error_ = got.error();
        } else if (*got == 0) {
          pending_error_ = PayloadError::malformed_stream;  // cut short
        } else {
          next_in_ = input_.get();
          available_in_ = *got;
        }
      }
    }
    const std::size_t produced = COMPANION_IO_CHUNK - available_out;
    // Data goes out before the fault that followed it. If decoding breaks after 300 bytes, this
    // call returns 300 and the next, producing nothing, returns the kept error.
    if (produced > 0) return produced;
    if (pending_error_) return tl::unexpected(pending_error_);
    // The test for leftover input sees only what was already buffered. When the stream ends
    // exactly where a read ended, extra bytes would still be in the file, so one more byte is
    // asked for; only the end of the file is accepted.
    if (finished_ && !checked_end_) {
      checked_end_ = true;
      unsigned char probe;
      auto got = read_some(file_, &probe, 1);
      if (!got) return tl::unexpected(got.error());
      if (*got != 0) return tl::unexpected(make_error_code(PayloadError::malformed_stream));
    }
    return 0;
  }

 private:
  // Borrowed, not owned: the descriptor must outlive the reader.
  const FileDescriptor& file_;
  std::unique_ptr<BrotliDecoderState, DecoderDeleter> decoder_;
  std::unique_ptr<unsigned char[]> input_;
  // The next two fields mark the unconsumed part of input_. They persist between calls because a
  // block can fill up in the middle of the input.
  const unsigned char* next_in_ = nullptr;
  std::size_t available_in_ = 0;
  bool finished_ = false;
  bool checked_end_ = false;
  // Empty means no fault. Once set it is not cleared, so later calls cannot resume decoding.
  std::error_code pending_error_;
};

}  // namespace

// Returns the digest of the decoded bytes without judging it; the comparison is left to the
// caller. The declared size is enforced here.
tl::expected<std::string, std::error_code> unpack_payload(const std::filesystem::path& partial,
                                                          const std::filesystem::path& new_file,
                                                          std::uint64_t bytes) {
  FileDescriptor file(::open(partial.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) return tl::unexpected(last_os_error());
  (void)::posix_fadvise(file.get(), 0, 0, POSIX_FADV_SEQUENTIAL);
  BrotliBlockReader decoded(file);

  // The execute bits are requested because the result is a program to be run.
  auto writer = BufferedFileWriter::create(new_file, 0777);
  if (!writer) return tl::unexpected(writer.error());
  auto block = std::make_unique_for_overwrite<unsigned char[]>(COMPANION_IO_CHUNK);
  Sha256 hash;
  std::uint64_t total = 0;
  for (;;) {
    auto got = decoded.read(block.get());
    if (!got) return tl::unexpected(got.error());
    if (*got == 0) break;
    total += *got;
    // Checked before writing, so a stream that expands too far cannot fill the disk. With
    // 1,500,000 bytes declared, a first block of 1,048,576 is written; a second of 500,000 brings
    // the total to 1,548,576 and is refused unwritten.
    if (total > bytes) return tl::unexpected(make_error_code(PayloadError::larger_than_declared));
    // Hash while writing, so the unpacked executable is never read back.
    hash.update(block.get(), *got);
    auto written = writer->write(block.get(), *got);
    if (!written) return tl::unexpected(written.error());
  }
  if (total != bytes) return tl::unexpected(make_error_code(PayloadError::smaller_than_declared));
  // Finishing comes before the digest is returned, so a caller does not get a digest for a file
  // whose writing failed.
  auto finished = writer->finish();
  if (!finished) return tl::unexpected(finished.error());
  return hash.hex_digest();
}

PayloadOutcome verify_and_unpack_payload(const std::filesystem::path& partial,
                                         const std::filesystem::path& new_file,
                                         std::string_view payload_sha256, std::string_view sha256,
                                         std::uint64_t bytes) {
  auto payload_digest = sha256_file(partial);
  if (!payload_digest) return PayloadOutcome::io_failure(payload_digest.error());
  // A payload that is not the released one is never decoded.
  if (*payload_digest != payload_sha256) return PayloadOutcome::mismatch();
  auto digest = unpack_payload(partial, new_file, bytes);
  // A malformed stream or a wrong unpacked size also comes out as an I/O failure; a mismatch means
  // that a digest was computed and differs.
  if (!digest) return PayloadOutcome::io_failure(digest.error());
  if (*digest != sha256) return PayloadOutcome::mismatch();
  return PayloadOutcome::verified();
}

}  // namespace qv
