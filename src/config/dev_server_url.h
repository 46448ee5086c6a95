#pragma once
// The address of the development front-end server: plain HTTP, a host name or IPv4 address, an
// optional port and a path. Only this one address of the configuration is read as a URL.

#include <cstdint>
#include <string>
#include <string_view>
#include <tl/expected.hpp>

namespace qv {

struct DevServerUrl {
  std::string host;  // lower case
  std::uint16_t port = 80;
  std::string path = "/";

  // "http://HOST:PORT/PATH"
  std::string text() const;
  bool operator==(const DevServerUrl&) const = default;
};

// "http://HOST[:PORT][/PATH]": the scheme in any letter case, a host of ASCII letters, digits,
// hyphens and dots, a port from 1 to 65535, a path without white space; no user, query or fragment.
tl::expected<DevServerUrl, std::string> parse_dev_server_url(std::string_view text);

}  // namespace qv
