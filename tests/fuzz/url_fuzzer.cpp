// libFuzzer target for the URL parser. Besides crashes and sanitizer reports it stops on two
// broken properties of a parsed URL: its serialisation is ASCII, and parsing that serialisation
// again gives it back unchanged.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/url.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  (void)qv::parse_host(input, false);
  (void)qv::parse_host(input, true);

  auto url = qv::parse_url(input);
  if (!url) return 0;
  const std::string href = url->href();
  for (unsigned char c : href)
    if (c >= 0x80) __builtin_trap();
  (void)url->origin();
  auto again = qv::parse_url(href);
  if (!again || again->href() != href || again->origin() != url->origin()) __builtin_trap();
  return 0;
}
