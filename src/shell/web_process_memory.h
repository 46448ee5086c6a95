#pragma once
// How the web view's processes allocate, set in the environment they inherit before they start.
// The web process frees the large buffers of the sign-in scene's software renderer over and over;
// glibc's moving threshold for mapping large blocks then serves them from the heap, where what is
// freed stays resident. A fixed threshold keeps them mapped apart, and freeing them gives the
// memory back.

#include <optional>
#include <string>
#include <string_view>

namespace qv {

inline constexpr std::string_view kMmapThresholdTunable = "glibc.malloc.mmap_threshold";

// The GLIBC_TUNABLES the web view's processes get, given the program's own (if any); nothing to
// set when the user already chose the threshold.
std::optional<std::string> web_process_tunables(std::optional<std::string_view> current);

// Sets GLIBC_TUNABLES for the processes started after it (the web view's and the companions'),
// before GTK starts, as the session bus is settled.
void settle_web_process_memory();

}  // namespace qv
