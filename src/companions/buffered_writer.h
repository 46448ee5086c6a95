#pragma once
// A file written through one COMPANION_IO_CHUNK buffer and flushed to the disk before it counts as
// written: the payload while it arrives and the executable while it is unpacked.

#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <system_error>
#include <tl/expected.hpp>

namespace qv {

class BufferedFileWriter {
 public:
  // Creates the file, truncating one that is there; a new file gets `mode` less the umask.
  static tl::expected<BufferedFileWriter, std::error_code> create(const std::filesystem::path& path,
                                                                  mode_t mode);

  BufferedFileWriter(BufferedFileWriter&& other) noexcept;
  BufferedFileWriter& operator=(BufferedFileWriter&&) = delete;
  BufferedFileWriter(const BufferedFileWriter&) = delete;
  BufferedFileWriter& operator=(const BufferedFileWriter&) = delete;
  // A writer given up on: what the buffer still holds is written out with errors ignored and the
  // file is closed.
  ~BufferedFileWriter();

  tl::expected<void, std::error_code> write(const void* data, std::size_t size);
  // Writes out the buffer, flushes the file's data to the disk and closes the file.
  tl::expected<void, std::error_code> finish();

 private:
  explicit BufferedFileWriter(int fd);
  tl::expected<void, std::error_code> write_out();

  int fd_;
  std::unique_ptr<unsigned char[]> buffer_;
  std::size_t used_ = 0;
};

}  // namespace qv
