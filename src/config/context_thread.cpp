// The context thread: the builder runs on a stack of its own, and every way it can fail ends the
// process with one fixed line and exit code 101, never with an abort.

#include <pthread.h>

#include <cstdio>
#include <cstdlib>
#include <exception>

#include "common/os_error.h"
#include "config/app_context.h"

namespace qv {

namespace {

struct ContextThread {
  ContextThreadEntry entry;
  EmbeddedAssetSet assets;  // the thread's own copy
  std::optional<AppContext> slot;
  bool failed = false;
};

[[noreturn]] void end_process(const std::string& line) {
  std::fprintf(stderr, "%s\n", line.c_str());
  std::fflush(stderr);
  std::_Exit(CONTEXT_FAILED_EXIT_CODE);
}

void report_failure(const char* what) {
  std::fprintf(stderr, "thread '%s' failed: %s\n", CONTEXT_THREAD_NAME, what);
  std::fflush(stderr);
}

void* context_thread_body(void* argument) {
  auto& thread = *static_cast<ContextThread*>(argument);
  char os_name[16] = {};
  std::string_view(CONTEXT_THREAD_NAME).copy(os_name, sizeof os_name - 1);
  pthread_setname_np(pthread_self(), os_name);
  // An exception must end here: out of a thread body it would terminate the process with an abort.
  try {
    thread.entry(thread.slot, thread.assets);
  } catch (const std::exception& e) {
    report_failure(e.what());
    thread.failed = true;
  } catch (...) {
    report_failure("an exception of unknown type");
    thread.failed = true;
  }
  return nullptr;
}

}  // namespace

AppContext run_context_thread(EmbeddedAssetSet assets, ContextThreadEntry entry) {
  auto thread = std::make_unique<ContextThread>(ContextThread{entry, assets, std::nullopt, false});
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  int error = pthread_attr_setstacksize(&attributes, CONTEXT_THREAD_STACK);
  pthread_t handle{};
  if (error == 0) error = pthread_create(&handle, &attributes, context_thread_body, thread.get());
  pthread_attr_destroy(&attributes);
  if (error != 0) end_process("unable to create thread with 8MiB stack: " + os_error_text(error));
  pthread_join(handle, nullptr);
  if (thread->failed) end_process(CONTEXT_FAILED_LINE);
  if (!thread->slot) end_process("the context thread ended without leaving a context");
  return std::move(*thread->slot);
}

}  // namespace qv
