/*
 * Turns the header's constants into the addresses, page policy and updater settings the shell is
 * configured with. build_app_config collects them into one value and passes on the one failure, a
 * development address that does not parse. On that error no half-filled configuration is returned.
 */
#include "config/app_config.h"

#include <fmt/format.h>

namespace qv {

std::string content_security_policy() {
  // A directive replaces default-src for its own kind of load, which is why img-src repeats
  // 'self'. connect-src lacks it, so the page's requests can reach just the two sources listed
  // there.
  return fmt::format(
      "default-src 'self'; connect-src ipc: http://{}; img-src 'self' data: https://*.{}; "
      "style-src 'self'",
      BRIDGE_HOST, MARKETPLACE_IMAGE_HOST);
}

std::string dev_server_address() {
  return fmt::format("http://{}:{}/", DEV_SERVER_HOST, DEV_SERVER_PORT);
}

std::string update_endpoint() {
  // The placeholder goes in as an argument because fmt would reduce a literal {{ in the format
  // string to {.
  return fmt::format("https://{}/desktop/releases/latest.json?from={}", RELEASE_HOST,
                     CURRENT_VERSION_PLACEHOLDER);
}

UpdaterSettings build_updater_settings() {
  Json updater = Json::object();
  updater["endpoints"] = Json::array({update_endpoint()});
  updater["pubkey"] = std::string(updater_pubkey());
  Json windows = Json::object();
  windows["installMode"] = std::string(UPDATER_INSTALL_MODE);
  updater["windows"] = std::move(windows);
  return updater;
}

tl::expected<AppConfig, std::string> build_app_config() {
  AppConfig config;
  config.app_name = std::string(PRODUCT_NAME);
  config.app_version = std::string(PRODUCT_VERSION);
  config.app_identifier = std::string(APP_IDENTIFIER);
  config.windows.push_back(main_window_settings(std::string(PRODUCT_NAME)));
  config.security.csp = content_security_policy();
  auto dev_server = parse_url(dev_server_address());
  if (!dev_server) {
    return tl::unexpected(
        fmt::format("development server address `{}` is not a URL", dev_server_address()));
  }
  config.build.dev_server_url = std::move(*dev_server);
  config.build.front_end_dir = FRONT_END_DIR;
  config.bundle.icons = {std::filesystem::path(BUNDLE_ICON)};
  config.bundle.helper_binaries = {std::filesystem::path(HELPER_BINARY)};
  config.plugin_settings.emplace("updater", build_updater_settings());
  return config;
}

}  // namespace qv
