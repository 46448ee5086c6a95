/*
 * Checks that web_process_tunables appends a fixed mmap threshold to the colon-separated glibc
 * tunables, unless the list already sets one.
 */
#include "shell/web_process_memory.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(WebProcessTunables, FixesTheMmapThresholdUnlessTheUserChoseOne) {
  struct Case {
    const char* name;
    std::optional<std::string_view> current;
    // nullopt means that nothing needs to be set, because the user's own threshold stands.
    std::optional<std::string> expected;
  };
  // An empty value must not produce a leading colon. The name has to match in full:
  // `mmap_threshold_max` begins with the same letters but does not count as the threshold.
  const Case cases[] = {
      {"none set", std::nullopt, "glibc.malloc.mmap_threshold=131072"},
      {"set but empty", std::string_view(""), "glibc.malloc.mmap_threshold=131072"},
      {"other tunables are kept", std::string_view("glibc.malloc.arena_max=2"),
       "glibc.malloc.arena_max=2:glibc.malloc.mmap_threshold=131072"},
      {"the user's threshold wins", std::string_view("glibc.malloc.mmap_threshold=65536"),
       std::nullopt},
      {"the user's threshold among others",
       std::string_view("glibc.malloc.arena_max=2:glibc.malloc.mmap_threshold=65536"),
       std::nullopt},
      {"a longer name is another tunable", std::string_view("glibc.malloc.mmap_threshold_max=1"),
       "glibc.malloc.mmap_threshold_max=1:glibc.malloc.mmap_threshold=131072"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(web_process_tunables(c.current), c.expected);
  }
}

}  // namespace
}  // namespace qv
