#pragma once
// A folder tree in a fresh temporary directory, removed at the end of the test.

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>

namespace qv::testing {

class TempTree {
 public:
  TempTree() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qv-folder-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    base_ = std::filesystem::canonical(pattern);
    root_ = base_ / "raiz";
    std::filesystem::create_directory(root_);
  }
  ~TempTree() {
    // Give back every permission a test took away, so the tree can be removed.
    std::error_code ignored;
    for (auto it = std::filesystem::recursive_directory_iterator(
             base_, std::filesystem::directory_options::none, ignored);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ignored)) {
      if (it->is_directory(ignored) && !it->is_symlink(ignored))
        std::filesystem::permissions(it->path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ignored);
    }
    std::filesystem::permissions(root_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(base_, ignored);
  }
  TempTree(const TempTree&) = delete;
  TempTree& operator=(const TempTree&) = delete;

  // The chosen folder (canonical) and the folder around it, for things outside the root.
  const std::filesystem::path& root() const { return root_; }
  const std::filesystem::path& outside() const { return base_; }

  std::filesystem::path write(const std::string& relative, const std::string& content,
                              const std::filesystem::path* under = nullptr) {
    const auto path = (under ? *under : root_) / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  std::filesystem::path folder(const std::string& relative) {
    const auto path = root_ / relative;
    std::filesystem::create_directories(path);
    return path;
  }
  // A file of the given size whose bytes are all NUL, without writing them.
  std::filesystem::path sized(const std::string& relative, std::uintmax_t size) {
    const auto path = write(relative, "");
    std::filesystem::resize_file(path, size);
    return path;
  }
  std::filesystem::path link(const std::string& relative, const std::filesystem::path& target) {
    const auto path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::filesystem::create_symlink(target, path);
    return path;
  }

 private:
  std::filesystem::path base_;
  std::filesystem::path root_;
};

// Runs work on a thread that has given up the capabilities that let root read anything, so that
// permission bits apply even when the tests run as root. Capabilities are per thread on Linux.
// Returns false when permissions still do not apply there (the work did not run).
inline bool run_where_permissions_apply(const std::function<void()>& work) {
  bool applied = false;
  std::thread worker([&] {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2] = {};
    if (::syscall(SYS_capget, &header, data) == 0) {
      data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
      ::syscall(SYS_capset, &header, data);
    }
    // Probe: a file without any permission must not open.
    char probe[] = "/tmp/qv-permission-probe-XXXXXX";
    const int fd = ::mkstemp(probe);
    if (fd < 0) return;
    ::close(fd);
    ::chmod(probe, 0);
    const int reopened = ::open(probe, O_RDONLY);
    if (reopened >= 0) {
      ::close(reopened);
    } else {
      applied = true;
      work();
    }
    ::unlink(probe);
  });
  worker.join();
  return applied;
}

}  // namespace qv::testing
