#include "config/dev_server_url.h"

#include <fmt/format.h>

namespace qv {

namespace {

// Touches ASCII letters only and ignores the locale.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool is_host_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

bool is_path_char(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte > 0x20 && byte < 0x7F && c != '?' && c != '#' && c != '\\';
}

}  // namespace

std::string DevServerUrl::text() const { return fmt::format("http://{}:{}{}", host, port, path); }

tl::expected<DevServerUrl, std::string> parse_dev_server_url(std::string_view text) {
  auto fail = [&](std::string_view why) {
    return tl::unexpected(fmt::format("invalid development server address `{}`: {}", text, why));
  };
  constexpr std::string_view scheme = "http://";
  if (text.size() < scheme.size()) return fail("not an http address");
  for (std::size_t i = 0; i < scheme.size(); ++i) {
    if (lower(text[i]) != scheme[i]) return fail("not an http address");
  }
  std::string_view rest = text.substr(scheme.size());
  const std::size_t path_start = rest.find('/');
  std::string_view authority = rest.substr(0, path_start);
  std::string_view path = path_start == std::string_view::npos ? "/" : rest.substr(path_start);

  DevServerUrl url;
  if (const auto colon = authority.find(':'); colon != std::string_view::npos) {
    const std::string_view port = authority.substr(colon + 1);
    authority = authority.substr(0, colon);
    // Five digits at most keep `value` below 100000, so the sum cannot overflow before the range
    // check.
    if (port.empty() || port.size() > 5) return fail("invalid port");
    unsigned value = 0;
    for (char c : port) {
      if (c < '0' || c > '9') return fail("invalid port");
      value = value * 10 + static_cast<unsigned>(c - '0');
    }
    if (value == 0 || value > 65535) return fail("port out of range");
    url.port = static_cast<std::uint16_t>(value);
  }
  if (authority.empty()) return fail("empty host");
  for (char c : authority) {
    const char l = lower(c);
    if (!is_host_char(l)) return fail("invalid host");
    url.host.push_back(l);
  }
  // `front` and `back` need the empty-host check above.
  if (url.host.front() == '.' || url.host.back() == '.' ||
      url.host.find("..") != std::string::npos) {
    return fail("invalid host");
  }
  for (char c : path) {
    if (!is_path_char(c)) return fail("invalid path");
  }
  url.path = std::string(path);
  return url;
}

}  // namespace qv
