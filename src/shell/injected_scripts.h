#pragma once
// The scripts the shell adds to every page of its own origin. The build generates their texts
// from src/shell/scripts/ with qv-embed-assets, which also puts their hashes in the asset set.

#include <span>
#include <string_view>

namespace qv {

// In order: the page's bridge (page world), then the relay to native code (the bridge's world).
std::span<const std::string_view> injected_script_sources();

inline std::string_view bridge_page_script() { return injected_script_sources()[0]; }
inline std::string_view bridge_relay_script() { return injected_script_sources()[1]; }

}  // namespace qv
