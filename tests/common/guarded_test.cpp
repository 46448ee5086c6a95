#include "common/guarded.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

namespace qv {
namespace {

TEST(Guarded, AnExceptionThroughAHolderBreaksItForGood) {
  Guarded<std::vector<int>> guarded(1, 7);
  {
    auto lock = guarded.lock();
    EXPECT_FALSE(lock.broken());
    lock->push_back(8);
  }
  EXPECT_FALSE(guarded.broken());

  // Thrown and caught while the lock is held: nothing unwound through the holder.
  {
    auto lock = guarded.lock();
    try {
      throw std::runtime_error("inner");
    } catch (const std::runtime_error&) {
    }
  }
  EXPECT_FALSE(guarded.broken());

  EXPECT_THROW(
      {
        auto lock = guarded.lock();
        lock->push_back(9);
        throw std::runtime_error("fault while locked");
      },
      std::runtime_error);
  EXPECT_TRUE(guarded.broken());
  for (int i = 0; i < 2; ++i) {
    auto lock = guarded.lock();
    EXPECT_TRUE(lock.broken());
    EXPECT_EQ(*lock, (std::vector<int>{7, 8, 9}));  // the value is kept as the fault left it
  }
}

// A destructor that locks during another exception's unwinding releases normally.
struct LocksWhileUnwinding {
  Guarded<int>& guarded;
  ~LocksWhileUnwinding() {
    auto lock = guarded.lock();
    ++*lock;
  }
};

TEST(Guarded, LockTakenDuringUnrelatedUnwindingStaysWhole) {
  Guarded<int> guarded(0);
  try {
    LocksWhileUnwinding locker{guarded};
    throw std::runtime_error("elsewhere");
  } catch (const std::runtime_error&) {
  }
  auto lock = guarded.lock();
  EXPECT_EQ(*lock, 1);
  EXPECT_FALSE(lock.broken());
}

TEST(Guarded, HoldersExcludeEachOther) {
  Guarded<long> counter(0);
  {
    std::vector<std::jthread> threads;
    for (int t = 0; t < 8; ++t)
      threads.emplace_back([&counter] {
        for (int i = 0; i < 20000; ++i) {
          auto lock = counter.lock();
          const long seen = *lock;
          *lock = seen + 1;
        }
      });
  }
  EXPECT_EQ(*counter.lock(), 8 * 20000);
}

}  // namespace
}  // namespace qv
