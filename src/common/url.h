#pragma once
// Absolute URLs as browsers read them: the WHATWG basic URL parser without a base URL, and the
// serialisations of a parsed URL and of its origin.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

enum class HostKind { Domain, Ipv4, Ipv6, Opaque, Empty };

struct UrlHost {
  HostKind kind = HostKind::Empty;
  std::string text;  // the serialised host: ASCII domain, dotted IPv4, bracketed IPv6, ...
  bool operator==(const UrlHost&) const = default;
};

struct Url {
  std::string scheme;  // lower case, without the colon
  std::string username;
  std::string password;
  std::optional<UrlHost> host;
  std::optional<std::uint16_t> port;  // none when absent or equal to the scheme's default
  bool has_opaque_path = false;
  std::string opaque_path;        // when has_opaque_path ("mailto:x" has "x")
  std::vector<std::string> path;  // segments otherwise, already percent-encoded
  std::optional<std::string> query;
  std::optional<std::string> fragment;

  bool is_special() const;
  std::string path_text() const;
  // The host followed by ":" and the port when there is one; empty without a host.
  std::string host_and_port() const;
  std::string href() const;
  // "scheme://host[:port]" for a tuple origin, "null" for an opaque one.
  std::string origin() const;
};

// Parses UTF-8 text as an absolute URL. Invalid UTF-8 reads as U+FFFD. Nullopt exactly where the
// standard's parser returns failure.
std::optional<Url> parse_url(std::string_view input);

// The standard's host parser, for special (not opaque) or non-special (opaque) schemes.
std::optional<UrlHost> parse_host(std::string_view input, bool is_opaque);

}  // namespace qv
