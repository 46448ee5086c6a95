/*
 * Hands out numbers for shared objects, counting up from 1, and guards map and counter with one
 * mutex. close() does not return a number for reuse.
 */
#include "shell/resource_table.h"

namespace qv {

std::uint32_t ResourceTable::add(std::shared_ptr<Resource> resource) {
  std::lock_guard lock(mutex_);
  const std::uint32_t rid = next_++;
  resources_.emplace(rid, std::move(resource));
  return rid;
}

bool ResourceTable::close(std::uint32_t rid) {
  std::shared_ptr<Resource> released;
  {
    std::lock_guard lock(mutex_);
    auto it = resources_.find(rid);
    if (it == resources_.end()) return false;
    released = std::move(it->second);
    resources_.erase(it);
  }
  // Released outside the lock: a closing file may flush for a while.
  return true;
}

// Returns a shared copy, so an object in use survives a close() on another thread.
std::shared_ptr<Resource> ResourceTable::find(std::uint32_t rid) const {
  std::lock_guard lock(mutex_);
  auto it = resources_.find(rid);
  return it == resources_.end() ? nullptr : it->second;
}

}  // namespace qv
