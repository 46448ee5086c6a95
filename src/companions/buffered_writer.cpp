/*
 * Gathers small writes in one buffer and hands them to a POSIX file descriptor in large pieces. A
 * caller opens the file with create, calls write as often as needed and ends with finish, which
 * alone reports whether the last buffered bytes reached the disk. A descriptor of -1 marks a
 * writer that was finished or moved from, and the destructor then does nothing.
 */
#include "companions/buffered_writer.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "common/os_error.h"
#include "companions/sha256_file.h"

namespace qv {

namespace {

tl::expected<void, std::error_code> write_all(int fd, const unsigned char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return tl::unexpected(last_os_error());
    }
    data += written;
    // The system may take fewer bytes than offered: if 60 of 100 are written, the next round
    // offers the remaining 40.
    size -= static_cast<std::size_t>(written);
  }
  return {};
}

}  // namespace

tl::expected<BufferedFileWriter, std::error_code> BufferedFileWriter::create(
    const std::filesystem::path& path, mode_t mode) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
  if (fd < 0) return tl::unexpected(last_os_error());
  return BufferedFileWriter(fd);
}

BufferedFileWriter::BufferedFileWriter(int fd)
    : fd_(fd), buffer_(std::make_unique_for_overwrite<unsigned char[]>(COMPANION_IO_CHUNK)) {}

BufferedFileWriter::BufferedFileWriter(BufferedFileWriter&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      buffer_(std::move(other.buffer_)),
      used_(std::exchange(other.used_, 0)) {}

BufferedFileWriter::~BufferedFileWriter() {
  if (fd_ < 0) return;
  (void)write_out();
  ::close(fd_);
}

tl::expected<void, std::error_code> BufferedFileWriter::write_out() {
  auto written = write_all(fd_, buffer_.get(), used_);
  used_ = 0;
  return written;
}

tl::expected<void, std::error_code> BufferedFileWriter::write(const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  // used_ never exceeds the chunk, so the subtraction cannot wrap. With 10 bytes free, a piece of
  // 10 still fits and one of 11 empties the buffer first, which keeps the bytes in order.
  if (size > COMPANION_IO_CHUNK - used_) {
    auto written = write_out();
    if (!written) return written;
  }
  // A piece as large as the buffer gains nothing from a copy.
  if (size >= COMPANION_IO_CHUNK) return write_all(fd_, bytes, size);
  std::memcpy(buffer_.get() + used_, bytes, size);
  used_ += size;
  return {};
}

tl::expected<void, std::error_code> BufferedFileWriter::finish() {
  // Giving up the descriptor first keeps the destructor from writing or closing a second time.
  const int fd = std::exchange(fd_, -1);
  auto written = write_all(fd, buffer_.get(), used_);
  used_ = 0;
  if (written && ::fsync(fd) != 0) written = tl::unexpected(last_os_error());
  ::close(fd);
  return written;
}

}  // namespace qv
