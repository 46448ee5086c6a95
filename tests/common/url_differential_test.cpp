// Our URL parser against Node's URL on a few thousand inputs: hand-picked ones and ones put
// together from pieces that exercise each state of the parser, then mutated. Any difference in
// success, href, host or origin fails.
//
// QV_URL_DIFF_SEED and QV_URL_DIFF_COUNT change the generated set for a longer run by hand.

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "common/json.h"
#include "common/url.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using namespace std::string_literals;

const std::vector<std::string> kHandPicked = {
    // Schemes, case and separators
    "HTTP://EXAMPLE.COM", "hTtPs://ExAmPlE.cOm:443/", "http:example.com", "http:/example.com",
    "http:\\\\example.com\\a\\b", "http:///example.com", "https:////example.com//",
    "ws://example.com:80/", "wss://example.com:443/chat", "ftp://example.com:21/f",
    "ftp://example.com:2121", "a+b-c.d://x", "1http://x", "+x://y", "http",
    "http:", "https:", "https://", "foo:", "foo://", "foo:///", "foo://x", "foo:/", "foo:/.",
    "foo:/a/..", "foo:/./x", "foo:/.//x", "foo://x/../..//y", "web+demo:/.//not-a-host/",
    "mailto:someone@example.com", "javascript:alert(1)", "data:text/plain,hello world",
    "urn:isbn:0451450523", "tel:+1 555", "blob:https://example.com:443/uuid",
    "blob:http://a.example:8080/x", "blob:ftp://x/y", "blob:file:///x", "blob:foo://x",
    "blob:", "blob:/x", "BLOB:HTTPS://X.COM/", "sc:\\../", "sc::a@example.net", "sc:/../x",
    "non-special://[1:2:0:0:5:0:0:0]/", "non-special://%E2%80%A0/", "non-special://H%4fSt/path",
    "non-special://:1/", "non-special://a:b@c:1/", "non-special://@c/", "non-special://a@/",
    "non-special://[:]/", "non-special://a b/", "non-special://a<b/", "non-special://ho%00st/",
    "non-special://ñ/", "non-special://\x7f/", "non-special://a^b/",
    // Credentials
    "https://user@example.com", "https://user:pass@example.com:8080/p", "https://:pass@example.com",
    "https://user:@example.com", "https://:@example.com", "https://@example.com",
    "https://@@example.com", "https://a@b@c/", "https://a:b:c@d/",
    "https://us er:pa ss@example.com", "https://ü:ñ@example.com", "https://a%40b:c%3Ad@x.com",
    "https://a;b=c:d/e@x.com", "https://[::1]@x.com", "https://user@", "https://user@/",
    "https://user:pass@:80", "https://x@y:z@h/", "http://a:b@c\\d@e/",
    // Hosts: domains and IDNA
    "https://münchen.de", "https://xn--mnchen-3ya.de", "https://XN--MNCHEN-3YA.DE",
    "https://MÜNCHEN.DE", "https://faß.de", "https://ẞ.de", "https://ǅ.com", "https://ΣΟΦΟΣ.gr",
    "https://例え.テスト/", "https://例え。テスト", "https://example．com", "https://example｡com",
    "https://ｅｘａｍｐｌｅ.com", "https://ＥＸＡＭＰＬＥ.com", "https://①.com", "https://⑴.com",
    "https://ﬁ.com", "https://𝒜.com", "https://ℌ.com", "https://™.com", "https://a\u00ADb.com",
    "https://\u00AD/", "https://\u00AD.com", "https://a\u200Bb.com", "https://a\u200Cb.com",
    "https://a\u200Db.com", "https://\u0301a.com", "https://a\u0301.com", "https://a\uFEFFb.com",
    "https://\uFFFD.com", "https://😀.com", "https://ı.com", "https://İ.com", "https://ς.com",
    "https://a\u00A0b.com", "https://a\u3000b.com", "https://a\u2028b.com", "https://xn--.com",
    "https://xn--a.com", "https://xn--ls8h.la", "https://xn--9ca.com", "https://xn--9CA.com",
    "https://xn--zca.com", "https://xn--.", "https://xn--mnchen-3ya.xn--", "https://a.xn--c",
    "https://xn--caf-dma.com", "https://xn--caf-yvc.com", "https://xn---.com", "https://-a.com",
    "https://a-.com", "https://ab--c.com", "https://é--a.com", "https://-é.com", "https://é-.com",
    "https://a..b", "https://a.b.", "https://a..", "https://..", "https://.", "https://%2e/",
    "https://%2E%2E", "https://。/", "https://%41%42C.com", "https://%c3%a9.com",
    "https://%C3%A9.com", "https://%zz.com", "https://%.com", "https://a%2520b", "https://a%20b",
    "https://a b", "https://a%00b", "https://%ff.com", "https://%c3.com", "https://a%2Fb",
    "https://a%3Ab", "https://a<b", "https://a>b", "https://a^b", "https://a|b", "https://a%7Cb",
    "https://a'b", "https://a\"b", "https://a`b", "https://a{b}", "https://a$b&c", "https://a*b",
    "https://a_b", "https://a~b", "https://a=b", "https://a,b", "https://a;b", "https://a!b",
    "https://a(b)", "https://a+b",
    "https://a\x01"
    "b",
    "https://a\x7f"
    "b",
    "https://\x1f", "https://a%7Fb", "https://a%1Fb",
    // Hosts: IPv4
    "https://127.0.0.1", "https://127.1", "https://127.0.1", "https://0x7f.1", "https://0X7F.1",
    "https://0177.0.0.1", "https://2130706433", "https://0x7f000001", "https://017700000001",
    "https://4294967295", "https://4294967296", "https://0xffffffff", "https://0x100000000",
    "https://1.2.3.4.5", "https://1.2.3.4.", "https://1.2.3.4..", "https://1..2", "https://.1",
    "https://1.", "https://09", "https://09.1", "https://1.09", "https://0x", "https://0x.0x",
    "https://0x.0x.0", "https://00", "https://0", "https://1.2.3.0x100", "https://256.1",
    "https://1.256.1", "https://1.2.65536", "https://1.2.65535", "https://1.16777216",
    "https://1.16777215", "https://a.1", "https://a.0x1", "https://1.a", "https://a.b.1.2",
    "https://0x1g", "https://1e1", "https://999999999999999999999", "https://0.0.0.0",
    "https://%30x7f.1", "https://０x7f.1", "https://１２７.0.0.1", "https://1.2.3.4%2e",
    "https://1.2.3.4。", "https://foo.09", "https://foo.0x", "https://foo.0x4", "https://foo.0xg",
    "https://1.2.3.08", "https://0..0x300/", "https://0x7f.0x0.0x0.0x1:443/",
    "non-special://127.1/", "file://127.1/x", "file://0x7f.1/",
    // Hosts: IPv6
    "https://[::1]", "https://[::]", "https://[0:0:0:0:0:0:0:1]", "https://[1:2:3:4:5:6:7:8]",
    "https://[1:2:3:4:5:6:7:8:9]", "https://[1:2:3:4:5:6:7]", "https://[1::]", "https://[::1:2]",
    "https://[1::2::3]", "https://[:1]", "https://[1:]", "https://[1::2:]", "https://[:::]",
    "https://[::ffff:1.2.3.4]", "https://[::1.2.3.4]", "https://[::1.2.3]", "https://[::1.2.3.4.5]",
    "https://[::1.2.3.256]", "https://[::01.2.3.4]", "https://[::1.2.3.04]", "https://[1.2.3.4]",
    "https://[1:2:3:4:5:6:1.2.3.4]", "https://[1:2:3:4:5:6:7:1.2.3.4]", "https://[::ABCD:EF01]",
    "https://[0:1:0:0:1:0:0:0]", "https://[1:0:0:2:0:0:0:3]", "https://[0:0:1:0:0:0:0:0]",
    "https://[10000::]", "https://[00001::]", "https://[0001::]", "https://[g::]",
    "https://[::1]:443", "https://[::1]:8443/x", "https://[::1", "https://::1]", "https://[]",
    "https://[", "https://]", "https://[::1]x", "https://x[::1]", "https://[::1%25eth0]",
    "https://[::1.]", "https://[::.1]", "https://[::1:.]", "https://[1:2:3:4:5:6:7::]",
    "https://[::2:3:4:5:6:7:8]", "https://[1:2:3:4::5:6:7:8]", "https://[ ::1]", "https://[::1] ",
    "https://[::\t1]", "https://[::1\n]", "foo://[::1]", "foo://[x]", "file://[::1]/x",
    // Ports
    "https://h:", "https://h:/", "https://h:0", "https://h:443", "https://h:0443", "https://h:80",
    "http://h:80", "http://h:0080/", "ws://h:443", "wss://h:443", "ftp://h:21", "foo://h:0",
    "foo://h:443", "https://h:65535", "https://h:65536", "https://h:99999999999999999999",
    "https://h:1a", "https://h:-1", "https://h: 80", "https://h:8\t0", "https://h:8 0",
    "https://h:1:2", "https://h:1?x", "https://h:1#x", "https://h:1\\x", "foo://h:1\\x",
    "https://:80", "file://h:80/", "file://localhost:1/",
    // Paths
    "https://h/a/b/c", "https://h/a/./b", "https://h/a/../b", "https://h/../../x",
    "https://h/a/%2e/b", "https://h/a/%2E%2e/b", "https://h/a/.%2e", "https://h/a/%2e.",
    "https://h/a/..", "https://h/a/.", "https://h/a/...", "https://h/a/..b", "https://h//",
    "https://h//a//b//", "https://h\\a\\b", "https://h/a\\b", "foo://h/a\\b", "https://h/ä ö",
    "https://h/{}`^", "https://h/\"<>", "https://h/%", "https://h/%zz", "https://h/%41",
    "https://h/a?b", "https://h/a#b", "https://h/😀", "https://h/\x01\x7f",
    "https://h/a;b=c,d$e&f+g", "https://h/'", "https://h/|", "https://h/[]", "https://h/@",
    "https://h/C:", "https://h/C|/x",
    // Files
    "file:", "file:/", "file://", "file:///", "file:////", "file:x", "file:/x", "file://x",
    "file:///x", "file:\\\\x\\y", "file://localhost/x", "file://LOCALHOST/x", "file://localhost",
    "file://host/C:/x", "file://host/C|/x", "file:///C|/x", "file:///C:/x/../..", "file://C:/x",
    "file://C|/x", "file:C:/x", "file:C|", "file:/C|/x", "file:c:", "file:///c:/x/../../..",
    "file:///C:/./..", "file:///a/C:/x", "file:///C:a", "file:///CC:/x", "file://1.2.3/x",
    "file://ü/x", "file://xn--a/x", "file://a b/x", "file://%41/x", "file:?q", "file:#f",
    "file://?q", "file://#f", "file:///?q#f", "file://h?q", "file://[::1]", "file://u@h/",
    "file://h:1/", "file:/.//x", "file:..", "file:///..", "file:///../x", "file://h/..",
    "FILE:///X",
    // Queries and fragments
    "https://h?", "https://h/?", "https://h#", "https://h/#", "https://h?#", "https://h/?a=b&c=d",
    "https://h/?'\" <>`{}", "foo://h/?'\" <>`{}", "https://h/?é", "https://h/?#",
    "https://h/?a#b#c", "https://h/#'\" <>`{}", "https://h/#é", "https://h/#%zz", "https://h/?%zz",
    "https://h/??", "foo:x?y#z", "foo:x #z", "foo:x ?y", "foo:\x01 x", "foo:/x?'",
    "https://h/?\x01\x7f", "https://h/#\x01\x7f",
    // White space and controls
    "  https://h/  ", "\x01https://h/\x1f", "\x00https://h"s, "https://h\x00"s, "ht\ttp://h",
    "https:\n//h", "https://\rh/", "https://h/a\tb\nc\rd", "https://h/?a\tb", "https://h/#a\nb",
    "\t\n", "", " ", "\xC2\xA0https://h/", "https://h/\xC2\xA0",
    // Invalid UTF-8 reads as U+FFFD (Node sees the same replacement in the JSON it reads)
};

// Characters mixed into generated inputs. Right-to-left letters are kept for the hand-checked
// cases: Node's bidi check is looser than the standard's.
const std::vector<std::string> kCharacterPool = {
    ":",      "/",      "\\",     "@",      "?",         "#",      "%",      "[",      "]",
    ".",      "\t",     "\n",     " ",      "\r",        "%2e",    "%2E",    "%41",    "%00",
    "%zz",    "%c3%a9", "0x",     "0",      "9",         ":",      "::",     "a",      "Z",
    "-",      "_",      "~",      "'",      "\"",        "<",      ">",      "^",      "|",
    "`",      "{",      "}",      "&",      "=",         "+",      "$",      ";",      ",",
    "!",      "*",      "(",      ")",      "\x01",      "\x1f",   "\x7f",   "é",      "É",
    "ß",      "ü",      "ñ",      "ç",      "中",        "日",     "ア",     "한",     "ж",
    "Ж",      "α",      "Ω",      "ﬁ",      "ｆ",        "Ａ",     "０",     "①",      "⑴",
    "ℌ",      "™",      "\u00AD", "\u200D", "\u200C",    "\u3002", "\uFF0E", "\uFF61", "\uFEFF",
    "\uFFFD", "😀",      "𝒜",      "\u0301", "ı",         "İ",      "ς",      "\u00A0", "\u2028",
    "\u3000", "\u200B", "xn--",   "XN--",   "localhost",
};

const std::vector<std::string> kSchemes = {
    "http",  "HTTP",       "https", "HTTPS", "Https",    "ws",   "wss",    "ftp",
    "file",  "FILE",       "foo",   "sc",    "web+demo", "blob", "mailto", "data",
    "a1+-.", "javascript", "h",     "httpx", "ht tp",    "",
};
const std::vector<std::string> kSeparators = {
    "://", "://", "://", ":", ":/", ":\\\\", ":///", ":\\/", "://\\", ":////", "", ":/\\/",
};
const std::vector<std::string> kUserinfo = {
    "",     "",           "",    "",       "user@", "u:p@", ":@", "@", "a@b@", "us%40er:pa:ss@",
    "ü:ñ@", "u ser:p/s@", "::@", "user:@", ":p@",
};
const std::vector<std::string> kHosts = {
    "example.com",
    "EXAMPLE.COM",
    "Example.Com",
    "münchen.de",
    "xn--mnchen-3ya.de",
    "例え.テスト",
    "faß.de",
    "ÉCOLE.fr",
    "example。com",
    "ab--c",
    "xn--",
    "xn--a",
    "%41%42",
    "%zz",
    "a b",
    "a%20b",
    "[::1]",
    "[1:2:3:4:5:6:7:8]",
    "[::ffff:1.2.3.4]",
    "[1::]",
    "[::]",
    "[:1]",
    "[1:2:3:4:5:6:7:8:9]",
    "[0:0:1::]",
    "0x7f.1",
    "127.1",
    "0177.0.0.1",
    "4294967295",
    "4294967296",
    "1.2.3.4.5",
    "1.2.3.4.",
    "1..2",
    "09.1",
    "0x",
    "0x.0x",
    "1.2.3.0x100",
    "256.1",
    "localhost",
    "LOCALHOST",
    "",
    "😀.com",
    "a\u200Db",
    "a\u00ADb",
    "ı.com",
    "ﬁ.com",
    "①.com",
    "C:",
    "c|",
    "h",
    "a.b.c",
    "a..b",
    ".",
    "%2e",
    "foo.09",
    "foo.0x4",
    "-x-",
    "x_y.z",
};
const std::vector<std::string> kPorts = {
    "",      "",       "",       "",       ":",  ":80", ":443",
    ":0",    ":65535", ":65536", ":08080", ":a", ":21", ":99999999999999999999",
    ":8443",
};
const std::vector<std::string> kPaths = {
    "",      "",       "/",         "/a/b",  "/./",    "/../a",  "/a/%2e%2E/b", "/C:/x",
    "/C|",   "\\a\\b", "/ä ö",      "/{}`^", "//x",    "/.//y",  "/a/../../b",  "/%",
    "/a/..", "/.",     "/a\\..\\b", "/😀",    "/a;b,c", "/'\"<>",
};
const std::vector<std::string> kQueries = {"", "", "", "?", "?a=b", "?'\" <>", "?é", "??", "?#"};
const std::vector<std::string> kFragments = {"", "", "", "#", "#x y", "#`é", "##", "#%zz"};

class Generator {
 public:
  explicit Generator(unsigned seed) : rng_(seed) {}

  std::string next() {
    std::string text;
    if (below(5) == 0) {  // a scheme, then a soup of the characters that steer the parser
      text = pick(kSchemes) + pick(kSeparators);
      for (int n = 1 + below(15); n > 0; --n) text += pick(kCharacterPool);
    } else {
      text = pick(kSchemes) + pick(kSeparators) + pick(kUserinfo) + pick(kHosts) + pick(kPorts) +
             pick(kPaths) + pick(kQueries) + pick(kFragments);
    }
    const int mutations = below(4);
    for (int i = 0; i < mutations; ++i) mutate(text);
    if (below(10) == 0) text = pick({" ", "\t", "\x01", "\x1f "}) + text;
    if (below(10) == 0) text += pick({" ", "\n", "\x1f", " \x01"});
    return text;
  }

 private:
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  const std::string& pick(const std::vector<std::string>& from) {
    return from[static_cast<std::size_t>(below(static_cast<int>(from.size())))];
  }

  // A position between two code points.
  std::size_t boundary(const std::string& text) {
    std::size_t at = static_cast<std::size_t>(below(static_cast<int>(text.size()) + 1));
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
    return at;
  }

  void mutate(std::string& text) {
    switch (below(4)) {
      case 0:
      case 1:
        text.insert(boundary(text), pick(kCharacterPool));
        break;
      case 2: {  // drop one code point
        if (text.empty()) return;
        const std::size_t at = boundary(text);
        if (at >= text.size()) return;
        std::size_t end = at + 1;
        while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
        text.erase(at, end - at);
        break;
      }
      case 3:  // flip the case of the ASCII letters from a point on
        for (std::size_t i = boundary(text); i < text.size(); ++i) {
          char& c = text[i];
          if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 32);
          else if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
        }
        break;
    }
  }

  std::mt19937 rng_;
};

// RFC 3492 decoding of the part after "xn--"; nullopt when it is not valid Punycode.
std::optional<std::u32string> punycode_decode(std::string_view input) {
  constexpr std::uint32_t base = 36, tmin = 1, tmax = 26, skew = 38, damp = 700;
  std::u32string output;
  const auto delimiter = input.rfind('-');
  std::size_t in = 0;
  if (delimiter != std::string_view::npos) {
    for (char c : input.substr(0, delimiter)) output.push_back(static_cast<unsigned char>(c));
    in = delimiter + 1;
  }
  std::uint64_t n = 128, i = 0, bias = 72;
  while (in < input.size()) {
    const std::uint64_t old_i = i;
    std::uint64_t w = 1;
    for (std::uint64_t k = base;; k += base) {
      if (in >= input.size()) return std::nullopt;
      const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(input[in++])));
      std::uint64_t digit;
      if (c >= 'a' && c <= 'z')
        digit = static_cast<std::uint64_t>(c - 'a');
      else if (c >= '0' && c <= '9')
        digit = static_cast<std::uint64_t>(c - '0') + 26;
      else
        return std::nullopt;
      i += digit * w;
      if (i > 0x10FFFF * 64) return std::nullopt;
      const std::uint64_t t = k <= bias ? tmin : (k >= bias + tmax ? tmax : k - bias);
      if (digit < t) break;
      w *= base - t;
    }
    const std::uint64_t length = output.size() + 1;
    std::uint64_t delta = old_i == 0 ? (i - old_i) / damp : (i - old_i) / 2;
    delta += delta / length;
    std::uint64_t k = 0;
    while (delta > ((base - tmin) * tmax) / 2) {
      delta /= base - tmin;
      k += base;
    }
    bias = k + (base - tmin + 1) * delta / (delta + skew);
    n += i / length;
    i %= length;
    if (n > 0x10FFFF) return std::nullopt;
    output.insert(output.begin() + static_cast<std::ptrdiff_t>(i), static_cast<char32_t>(n));
    ++i;
  }
  return output;
}

std::vector<std::string_view> split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (;;) {
    const auto at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

std::string ascii_lowercase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool is_dot_segment(std::string_view s) { return s == "." || s == "%2e"; }
bool is_double_dot_segment(std::string_view s) {
  return s == ".." || s == ".%2e" || s == "%2e." || s == "%2e%2e";
}

// Generated inputs where Node's parser departs from the standard in the path are left out (the
// hand-picked list avoids them, and url_test checks the standard's answer):
// - a ".." segment in a non-special or file URL: Node drops the empty segment that ".." leaves
//   on an empty path ("foo:/.." is "foo:/"), and in a file URL it keeps a first segment such as
//   "a:b" that merely starts like a drive letter;
// - a segment that starts with a dot followed later by a dot segment: Node keeps both
//   ("http://h/a/.b/../c" is "http://h/a/c").
// Right-to-left letters never occur in generated inputs: Node's bidi check is looser.
bool node_departs_in_path(const std::string& input) {
  std::string text;
  for (char c : input)
    if (c != '\t' && c != '\n' && c != '\r') text += c;
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 0x20) text.pop_back();
  text = ascii_lowercase(text);

  std::vector<std::string_view> segments;
  std::string_view rest = std::string_view(text).substr(0, text.find_first_of("?#"));
  for (;;) {
    const auto separator = rest.find_first_of("/\\");
    segments.push_back(rest.substr(0, separator));
    if (separator == std::string_view::npos) break;
    rest.remove_prefix(separator + 1);
  }
  auto url = parse_url(input);
  if (url && (!url->is_special() || url->scheme == "file") &&
      std::any_of(segments.begin(), segments.end(), is_double_dot_segment))
    return true;
  bool dotted_name_seen = false;
  for (std::string_view segment : segments) {
    if (dotted_name_seen && (is_dot_segment(segment) || is_double_dot_segment(segment)))
      return true;
    if ((segment.starts_with(".") || segment.starts_with("%2e")) && !is_dot_segment(segment) &&
        !is_double_dot_segment(segment))
      dotted_name_seen = true;
  }
  return false;
}

// Node accepts a host label "xn--..." whose Punycode decodes to ASCII only; the current UTS 46
// (and ICU) refuse it, so the standard's parser fails there.
bool node_accepted_ascii_punycode(const Json& node) {
  if (!node.value("ok", false)) return false;
  std::string host = node.value("host", "");
  if (!host.empty() && host.front() == '[') return false;
  host = host.substr(0, host.rfind(':'));
  for (std::string_view label : split(host, '.')) {
    if (!label.starts_with("xn--")) continue;
    auto decoded = punycode_decode(label.substr(4));
    if (decoded && !decoded->empty() &&
        std::all_of(decoded->begin(), decoded->end(), [](char32_t c) { return c < 0x80; }))
      return true;
  }
  return false;
}

unsigned env_number(const char* name, unsigned fallback) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0' ? static_cast<unsigned>(std::stoul(value)) : fallback;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

Json our_answer(const std::string& text) {
  auto url = parse_url(text);
  if (!url) return Json{{"ok", false}};
  return Json{{"ok", true},
              {"href", url->href()},
              {"host", url->host_and_port()},
              {"origin", url->origin()}};
}

TEST(UrlDifferential, AgreesWithNode) {
  std::vector<std::string> inputs = kHandPicked;
  Generator generator(env_number("QV_URL_DIFF_SEED", 20240611));
  const unsigned count = env_number("QV_URL_DIFF_COUNT", 8000);
  unsigned left_out = 0;
  for (unsigned i = 0; i < count; ++i) {
    std::string text = generator.next();
    if (node_departs_in_path(text))
      ++left_out;
    else
      inputs.push_back(std::move(text));
  }
  const fs::path dir = fs::temp_directory_path() / fmt::format("qv-url-diff-{}", getpid());
  fs::create_directories(dir);
  const fs::path in = dir / "inputs.json", out = dir / "answers.json";
  {
    std::ofstream file(in, std::ios::binary);
    file << write_json(Json(inputs));
  }
  const std::string command = fmt::format("node '{}/tests/common/url_oracle.mjs' '{}' '{}'",
                                          QV_SOURCE_DIR, in.string(), out.string());
  const int status = std::system(command.c_str());
  ASSERT_EQ(status, 0) << "could not run Node: " << command;
  auto answers = parse_single_json(read_file(out));
  fs::remove_all(dir);
  ASSERT_TRUE(answers && answers->is_array() && answers->size() == inputs.size());

  int differences = 0;
  unsigned punycode_left_out = 0;
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    const Json ours = our_answer(inputs[i]);
    const Json& node = (*answers)[i];
    if (ours == node) continue;
    if (!ours["ok"] && node_accepted_ascii_punycode(node)) {
      ++punycode_left_out;
      continue;
    }
    if (++differences <= 40)
      ADD_FAILURE() << "input " << write_json(Json(inputs[i])) << "\n  ours: " << write_json(ours)
                    << "\n  node: " << write_json(node);
  }
  std::cout << inputs.size() - punycode_left_out << " inputs compared; left out where Node "
            << "departs from the standard: " << left_out << " generated for their path, "
            << punycode_left_out << " for an ASCII-only Punycode label\n";
  EXPECT_EQ(differences, 0) << "of " << inputs.size() << " inputs";
}

}  // namespace
}  // namespace qv
