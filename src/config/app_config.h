#pragma once
// The program's compiled-in configuration: identity, its one window, the page's content security
// policy, where the front end comes from, what is packaged beside it, and the update feed. Every
// host the program names is chosen here, once.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <unordered_map>
#include <vector>

#include "common/json.h"
#include "common/url.h"
#include "config/window_settings.h"

namespace qv {

inline constexpr std::string_view PRODUCT_NAME = "Quorvane Desktop";
inline constexpr std::string_view PRODUCT_VERSION = "5.10.1";
// Names the program's folder in the per-user local data folder: one folder name.
inline constexpr std::string_view APP_IDENTIFIER = "com.quorvane.panel.desktop";

// The panel's server, which the page names when it signs in.
inline constexpr std::string_view PANEL_HOST = "app.quorvane.com.br";
// The maker's release server, which answers the update feed.
inline constexpr std::string_view RELEASE_HOST = "cdn.quorvane.com.br";
// Listing thumbnails of the marketplace come from its subdomains.
inline constexpr std::string_view MARKETPLACE_IMAGE_HOST = "mlstatic.com";
// The loopback host name of the shell's page-to-native bridge.
inline constexpr std::string_view BRIDGE_HOST = "ipc.localhost";
inline constexpr std::string_view DEV_SERVER_HOST = "localhost";
inline constexpr std::uint16_t DEV_SERVER_PORT = 1430;

inline constexpr std::string_view FRONT_END_DIR = "../dist";
inline constexpr std::string_view BUNDLE_ICON = "icons/icon.ico";
// The credential helper, shipped beside the executable as Quorvane-Credencial.exe.
inline constexpr std::string_view HELPER_BINARY = "binaries/Quorvane-Credencial";
inline constexpr std::string_view UPDATER_INSTALL_MODE = "passive";
// Replaced by the running version only when the feed is requested.
inline constexpr std::string_view CURRENT_VERSION_PLACEHOLDER = "{{current_version}}";

// "default-src 'self'; connect-src ipc: http://BRIDGE_HOST; img-src 'self' data:
// https://*.IMAGE_HOST; style-src 'self'". No script-src: the shell adds each page's hashes to
// default-src's sources.
std::string content_security_policy();

// "http://DEV_SERVER_HOST:DEV_SERVER_PORT/"
std::string dev_server_address();

// "https://RELEASE_HOST/desktop/releases/latest.json?from={{current_version}}"
std::string update_endpoint();

// Base64 of the two-line text of the minisign public key that update packages are verified with;
// a build setting (QV_UPDATER_PUBKEY).
std::string_view updater_pubkey();

// {"endpoints":[update_endpoint()],"pubkey":updater_pubkey(),"windows":{"installMode":"passive"}}
using UpdaterSettings = Json;
UpdaterSettings build_updater_settings();

struct SecuritySettings {
  std::optional<std::string> csp;
  std::optional<std::string> dev_csp;
  // Extra HTTP response headers for served files: none, so the shell adds none of its own.
  std::optional<Json> headers;
  // Off: the shell injects no script that freezes the page's object prototype.
  bool freeze_prototype = false;
  bool operator==(const SecuritySettings&) const = default;
};

struct BuildSettings {
  Url dev_server_url;  // plain HTTP on loopback
  std::filesystem::path front_end_dir;
};

struct BundleSettings {
  std::vector<std::filesystem::path> icons;
  std::vector<std::filesystem::path> helper_binaries;
  bool operator==(const BundleSettings&) const = default;
};

struct AppConfig {
  std::string app_name;
  std::string app_version;
  std::string app_identifier;
  std::vector<WindowSettings> windows;
  SecuritySettings security;
  BuildSettings build;
  BundleSettings bundle;
  // One entry: "updater" to the UpdaterSettings.
  std::unordered_map<std::string, Json> plugin_settings;
};

// Fails only when the development server address does not parse as a URL.
tl::expected<AppConfig, std::string> build_app_config();

}  // namespace qv
