#pragma once
// While it lives, no new thread of this process can start: every thread is given a stack larger
// than the address space, so pthread_create fails with EAGAIN as it does when the system is out
// of threads or memory for one. Threads already running are untouched.

#include <pthread.h>

#include <cstddef>
#include <stdexcept>

namespace qv::testing {

class NoNewThreads {
 public:
  NoNewThreads() {
    if (pthread_getattr_default_np(&saved_) != 0) throw std::runtime_error("no default attributes");
    pthread_attr_t huge;
    pthread_attr_init(&huge);
    const bool refused = pthread_attr_setstacksize(&huge, std::size_t{1} << 50) != 0 ||
                         pthread_setattr_default_np(&huge) != 0;
    pthread_attr_destroy(&huge);
    if (refused) throw std::runtime_error("the stack size was refused");
  }
  ~NoNewThreads() {
    pthread_setattr_default_np(&saved_);
    pthread_attr_destroy(&saved_);
  }
  NoNewThreads(const NoNewThreads&) = delete;
  NoNewThreads& operator=(const NoNewThreads&) = delete;

 private:
  pthread_attr_t saved_;
};

}  // namespace qv::testing
