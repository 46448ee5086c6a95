#pragma once
// The one value that tells the shell everything about the program before its window exists:
// configuration, package metadata, default window icon, command authority and the embedded front
// end. Built once per process, on a thread of its own, from constants of the build.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "config/app_config.h"
#include "config/command_authority.h"
#include "config/semantic_version.h"
#include "platform/embedded_assets.h"

namespace qv {

// One array for the whole program, so the metadata can borrow it.
inline constexpr char PACKAGE_NAME[] = "quorvane-desktop-v3";

// A bitmap of width × height pixels, 4 bytes each in the order red, green, blue, straight alpha;
// rows from the top, pixels from the left.
struct IconImage {
  std::variant<std::span<const std::uint8_t>, std::vector<std::uint8_t>> rgba;
  std::uint32_t width = 0;
  std::uint32_t height = 0;

  std::span<const std::uint8_t> bytes() const;
};

// The product icon, 32 × 32; its pixels are constant data that the icon borrows.
extern const IconImage DEFAULT_WINDOW_ICON;

struct PackageMetadata {
  std::string name;
  SemanticVersion version;
  std::string authors;
  std::string description;
  std::string_view package_name;  // constant data, not copied
};

struct AppContext {
  AppConfig config;
  PackageMetadata package;
  std::optional<std::vector<std::uint8_t>> app_icon;
  std::optional<IconImage> window_icon;
  CommandAuthority authority;
  // The context's own copy of the asset set handed in; the shell's asset operations read it.
  std::unique_ptr<EmbeddedAssetSet> assets;
  std::optional<std::vector<std::string>> global_scripts;
};

// A conversion of the builder failed (the development server address, the version, a window
// pattern). Fatal to the context thread; only the thread runner below catches it.
class ContextFailure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Fills the empty slot with the complete context, copying the asset set into a heap block of its
// own. Has no error result: a failed conversion throws ContextFailure. Call it through the context
// thread, never directly from start-up.
void generate_context(std::optional<AppContext>& slot, const EmbeddedAssetSet& assets);

inline constexpr std::size_t CONTEXT_THREAD_STACK = 8 * 1024 * 1024;
// 32 characters; the system's thread name is its first 15.
inline constexpr char CONTEXT_THREAD_NAME[] = "context-creator of the web shell";
// The one line start-up writes to standard error when building the context failed.
inline constexpr char CONTEXT_FAILED_LINE[] =
    "the generated application context failed during creation";
inline constexpr int CONTEXT_FAILED_EXIT_CODE = 101;

using ContextThreadEntry = void (*)(std::optional<AppContext>& slot,
                                    const EmbeddedAssetSet& assets);

// The body of the context thread: calls generate_context once with both arguments unchanged.
void context_thread_entry(std::optional<AppContext>& slot, const EmbeddedAssetSet& assets);

// Moves the asset set into a new thread with a stack of CONTEXT_THREAD_STACK bytes, runs the entry
// there and waits for it. Returns the filled context. Any failure ends the process with exit code
// 101: a thread that cannot be created ("unable to create thread with 8MiB stack: …"), an exception
// out of the entry (reported, then CONTEXT_FAILED_LINE), or an entry that leaves the slot empty.
AppContext run_context_thread(EmbeddedAssetSet assets,
                              ContextThreadEntry entry = context_thread_entry);

}  // namespace qv
