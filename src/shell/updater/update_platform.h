#pragma once
// The platform this build installs updates for, as the release feed names it. Every platform
// choice of the updater is made here.

#include <string_view>

namespace qv {

inline constexpr std::string_view UPDATE_TARGET = "linux";
#if defined(__x86_64__)
inline constexpr std::string_view UPDATE_ARCH = "x86_64";
inline constexpr std::string_view UPDATE_PLATFORM_KEY = "linux-x86_64";
#elif defined(__aarch64__)
inline constexpr std::string_view UPDATE_ARCH = "aarch64";
inline constexpr std::string_view UPDATE_PLATFORM_KEY = "linux-aarch64";
#else
#error "no update platform for this processor"
#endif
// The package is a tar archive of the program's files, installed by replacing them.
inline constexpr std::string_view UPDATE_BUNDLE_TYPE = "tar";

}  // namespace qv
