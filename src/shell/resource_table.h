#pragma once
// Native objects the page holds by number (an update found by the updater, an open file),
// released by plugin:resources|close. Safe from any thread.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

namespace qv {

class Resource {
 public:
  virtual ~Resource() = default;
};

class ResourceTable {
 public:
  std::uint32_t add(std::shared_ptr<Resource> resource);

  template <typename T>
  std::shared_ptr<T> get(std::uint32_t rid) const {
    return std::dynamic_pointer_cast<T>(find(rid));
  }

  // False when no resource has this number.
  bool close(std::uint32_t rid);

 private:
  std::shared_ptr<Resource> find(std::uint32_t rid) const;

  mutable std::mutex mutex_;
  std::map<std::uint32_t, std::shared_ptr<Resource>> resources_;
  std::uint32_t next_ = 1;
};

}  // namespace qv
