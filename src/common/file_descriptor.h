#pragma once
// The one owner of a file descriptor: move-only, and the descriptor is closed when the owner goes.

#include <unistd.h>

#include <utility>

namespace qv {

class FileDescriptor {
 public:
  FileDescriptor() = default;
  // Takes a descriptor as open(2) returns it; a negative one is "none".
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() { reset(); }
  FileDescriptor(FileDescriptor&& other) noexcept : fd_(other.release()) {}
  FileDescriptor& operator=(FileDescriptor&& other) noexcept {
    if (this != &other) {
      reset();
      fd_ = other.release();
    }
    return *this;
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  explicit operator bool() const { return valid(); }

  // Gives the descriptor up without closing it.
  int release() { return std::exchange(fd_, -1); }

  // Closing a written file can report a late write error, so the caller may want the answer;
  // the descriptor is gone either way.
  bool close() {
    const int fd = release();
    return fd < 0 || ::close(fd) == 0;
  }

  void reset() { (void)close(); }

 private:
  int fd_ = -1;
};

}  // namespace qv
