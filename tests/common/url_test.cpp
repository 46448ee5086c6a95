/*
 * Feeds URL strings to parse_url and compares the result with the expected parts or with the
 * serialized href. Two tests walk tables of cases and name the current row through SCOPED_TRACE;
 * the others build a few inputs by hand for broken UTF-8 and great lengths. The parser reports
 * failure through an empty optional, so a successful parse is asserted before its fields are read.
 * The tests share no state, so rows and tests can be added or reordered freely.
 */
#include "common/url.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace qv {
namespace {

// The parts the origin and link checks read, which href alone does not show apart (an empty
// query against none, a password against none).
TEST(Url, Components) {
  // Optional fields tell absent from empty: a nullopt query means no '?', while "" means a '?'
  // with nothing after it. Username and password are plain strings, so "u:@h" and "u@h" would both
  // expect an empty password.
  struct Case {
    const char* name;
    const char* input;
    const char* scheme;
    const char* username;
    const char* password;
    std::optional<HostKind> host_kind;
    const char* host;
    // nullopt also stands for a port dropped because it is the scheme's default, such as 443 for
    // wss. Zero is a real port and must stay distinct from none.
    std::optional<int> port;
    std::vector<std::string> path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;
  };
  // In the first row the last '@' ends the credentials, so the earlier one becomes %40 in the
  // password, while the existing %65 stays undecoded. In the IPv4 row 0x7F000001 splits into the
  // bytes 7F, 00, 00, 01. In the IPv6 row "::" replaces the run of three zeros, not the run of
  // two.
  const Case cases[] = {
      {"everything",
       "HTTPS://us%65r:p@ss@Host.Example:8443/a/b?q=1#f",
       "https",
       "us%65r",
       "p%40ss",
       HostKind::Domain,
       "host.example",
       8443,
       {"a", "b"},
       "q=1",
       "f"},
      {"lone ? and # are empty query and fragment",
       "https://h?#",
       "https",
       "",
       "",
       HostKind::Domain,
       "h",
       std::nullopt,
       {""},
       "",
       ""},
      {"colon without password",
       "https://u:@h/",
       "https",
       "u",
       "",
       HostKind::Domain,
       "h",
       std::nullopt,
       {""},
       std::nullopt,
       std::nullopt},
      {"password without user",
       "https://:pw@h/",
       "https",
       "",
       "pw",
       HostKind::Domain,
       "h",
       std::nullopt,
       {""},
       std::nullopt,
       std::nullopt},
      {"default port dropped",
       "wss://h:443/x/",
       "wss",
       "",
       "",
       HostKind::Domain,
       "h",
       std::nullopt,
       {"x", ""},
       std::nullopt,
       std::nullopt},
      {"IPv4 from a hex number",
       "http://0x7F000001/",
       "http",
       "",
       "",
       HostKind::Ipv4,
       "127.0.0.1",
       std::nullopt,
       {""},
       std::nullopt,
       std::nullopt},
      {"IPv6 compressed",
       "http://[1:0:0:2:0:0:0:3]:81",
       "http",
       "",
       "",
       HostKind::Ipv6,
       "[1:0:0:2::3]",
       81,
       {""},
       std::nullopt,
       std::nullopt},
      {"opaque host",
       "foo://H%41st:0",
       "foo",
       "",
       "",
       HostKind::Opaque,
       "H%41st",
       0,
       {},
       std::nullopt,
       std::nullopt},
      {"empty host of a file URL",
       "file:///C|/x",
       "file",
       "",
       "",
       HostKind::Empty,
       "",
       std::nullopt,
       {"C:", "x"},
       std::nullopt,
       std::nullopt},
      {"no host",
       "foo:/a",
       "foo",
       "",
       "",
       std::nullopt,
       "",
       std::nullopt,
       {"a"},
       std::nullopt,
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto url = parse_url(c.input);
    ASSERT_TRUE(url.has_value());
    EXPECT_EQ(url->scheme, c.scheme);
    EXPECT_EQ(url->username, c.username);
    EXPECT_EQ(url->password, c.password);
    // Must be an ASSERT: the block below dereferences c.host_kind after checking only url->host.
    ASSERT_EQ(url->host.has_value(), c.host_kind.has_value());
    if (url->host) {
      EXPECT_EQ(url->host->kind, *c.host_kind);
      EXPECT_EQ(url->host->text, c.host);
    }
    EXPECT_EQ(url->port.has_value(), c.port.has_value());
    // Both sides are checked because a failed EXPECT above does not stop the test.
    if (url->port && c.port) {
      EXPECT_EQ(*url->port, *c.port);
    }
    EXPECT_FALSE(url->has_opaque_path);
    EXPECT_EQ(url->path, c.path);
    EXPECT_EQ(url->query, c.query);
    EXPECT_EQ(url->fragment, c.fragment);
  }

  // With no slash after the scheme the path is one opaque string: the address keeps its capitals
  // and only the query is split off.
  auto mail = parse_url("mailto:Someone@Example.com?subject=x");
  ASSERT_TRUE(mail.has_value());
  EXPECT_TRUE(mail->has_opaque_path);
  EXPECT_EQ(mail->opaque_path, "Someone@Example.com");
  EXPECT_FALSE(mail->host.has_value());
  EXPECT_EQ(mail->origin(), "null");
}

// Where Node's parser, which the differential test compares against, departs from the standard
// (or from the UTS 46 that ICU implements), this parser keeps to the standard.
TEST(Url, StandardWhereNodeDeparts) {
  struct Case {
    const char* name;
    const char* input;
    std::optional<std::string> href;  // nullopt: parse failure
  };
  // "a:b" is an ordinary segment that '..' removes, whereas "C:" is exactly a letter and a colon
  // and stays.
  const Case cases[] = {
      {"'..' on an empty non-special path leaves an empty segment", "foo:/..", "foo:/"},
      {"the same after a host", "foo://h/..", "foo://h/"},
      {"'..' removes a file path's first segment that only starts like a drive letter",
       "file:///a:b/..", "file:///"},
      {"but keeps a drive letter", "file:///C:/..", "file:///C:/"},
      {"'..' after a segment that starts with a dot", "http://h/a/.b/../c", "http://h/a/c"},
      {"'.' after one", "foo://h/.x/./y", "foo://h/.x/y"},
      {"Punycode label that decodes to ASCII only", "https://xn--abc-.com/", std::nullopt},
      {"nested ACE prefix", "https://xn--xn--a-.com/", std::nullopt},
      {"right-to-left label starting with a digit", "http://1\u05D0.com", std::nullopt},
      {"Arabic-Indic digit alone", "http://\u0661.com", std::nullopt},
      {"left-to-right label with an Arabic-Indic digit", "http://a\u0661.com", std::nullopt},
      {"right-to-left label ending with a digit", "http://\u05D01.com", "http://xn--1-zhc.com/"},
      {"right-to-left label beside a left-to-right one", "http://a.\u05D0\u05D1",
       "http://a.xn--4dbc/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto url = parse_url(c.input);
    // Stops on a mismatch, so c.href holds a value whenever url does. The message shows what an
    // unexpectedly accepted input was parsed into.
    ASSERT_EQ(url.has_value(), c.href.has_value()) << (url ? url->href() : "failure");
    if (url) {
      EXPECT_EQ(url->href(), *c.href);
    }
  }
}

// U+FFFD is EF BF BD in UTF-8, hence %EF%BF%BD for each replacement.
TEST(Url, InvalidUtf8ReadsAsReplacementCharacter) {
  auto path = parse_url("https://h/\xFF\xC3");
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(path->href(), "https://h/%EF%BF%BD%EF%BF%BD");
  // E2 82 is a three-byte sequence cut short: it yields one replacement, not two, and the slash
  // after it still ends the host.
  auto opaque = parse_url("foo://a\xE2\x82/");
  ASSERT_TRUE(opaque.has_value());
  EXPECT_EQ(opaque->host->text, "a%EF%BF%BD");
  // A domain cannot hold U+FFFD, whether it came as such or from percent-decoding.
  EXPECT_FALSE(parse_url("https://a\xFF.com/").has_value());
  EXPECT_FALSE(parse_url("https://a%FF.com/").has_value());
}

TEST(Url, LongInputs) {
  std::string deep = "https://h";
  // Each "/a/.." cancels itself, so about 100,000 characters of input must leave only the final
  // segment.
  for (int i = 0; i < 20000; ++i) deep += "/a/..";
  auto url = parse_url(deep + "/end");
  ASSERT_TRUE(url.has_value());
  EXPECT_EQ(url->href(), "https://h/end");

  std::string label(300, 'a');
  // The trailing é forces the second label through Punycode; the first is plain ASCII and stays as
  // written.
  auto long_host = parse_url("https://" + label + "." + label + "\xC3\xA9/");
  ASSERT_TRUE(long_host.has_value()) << "DNS lengths are not checked";
  // 305 is 300 letters, the dot and the four characters of "xn--"; the encoded rest is not
  // compared.
  EXPECT_EQ(long_host->host->text.substr(0, 305), label + "." + "xn--");

  // ICU's Punycode stops at 1000 code points a label, in both directions, so what parses once
  // parses again.
  auto repeat = [](const std::string& piece, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += piece;
    return out;
  };
  // The limit counts code points, not bytes: these 1000 take 2000 bytes.
  auto longest = parse_url("https://" + repeat("\xC3\xA9", 1000) + "/");
  ASSERT_TRUE(longest.has_value());
  // The href holds the label in its Punycode form, so this second parse exercises decoding at the
  // same limit.
  EXPECT_TRUE(parse_url(longest->href()).has_value());
  EXPECT_FALSE(parse_url("https://" + repeat("\xC3\xA9", 1001) + "/").has_value());
}

}  // namespace
}  // namespace qv
