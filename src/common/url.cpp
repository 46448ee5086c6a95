/*
 * Turns the text of an absolute URL into its parts and writes those parts back as normalised text,
 * following the URL Standard's state machine with no base URL. The text is first cleaned and
 * decoded to code points, which the state machine then reads one at a time. It hands host text to
 * the host parser, which tells IPv6, IPv4, domain and opaque hosts apart, and percent-encodes the
 * other parts as it collects them. Serialising therefore only joins stored pieces with their
 * delimiters. A failure at any stage gives nullopt for the whole URL.
 */
#include "common/url.h"

#include <unicode/uidna.h>
#include <unicode/utf8.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/text.h"

namespace qv {
namespace {

// Lies above U+10FFFF, so no decoded code point can equal it. Reads past the end return it, which
// lets the parsers treat the end of input as one more character.
constexpr char32_t kEof = 0xFFFFFFFF;

// ---------------------------------------------------------------------------------------------
// Code points and percent-encoding

bool is_ascii_alpha(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_ascii_digit(char32_t c) { return c >= '0' && c <= '9'; }
bool is_ascii_hex(char32_t c) {
  return is_ascii_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}
char32_t ascii_lower(char32_t c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }
// The caller must have checked is_ascii_hex first. 'B' is lowered to 'b' and gives 1 + 10 = 11.
int hex_value(char32_t c) {
  if (is_ascii_digit(c)) return static_cast<int>(c - '0');
  return static_cast<int>(ascii_lower(c) - 'a') + 10;
}

// The ranges pick one to four bytes. U+00E9 takes two: 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// Each malformed sequence becomes one U+FFFD, so the parser behind it handles only real code
// points and needs no error path for bad UTF-8.
std::u32string decode_code_points(std::string_view utf8) {
  std::u32string out;
  out.reserve(utf8.size());
  const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
  const auto length = static_cast<int32_t>(utf8.size());
  int32_t i = 0;
  while (i < length) {
    UChar32 c;
    U8_NEXT(bytes, i, length, c);
    out.push_back(c < 0 ? U'\uFFFD' : static_cast<char32_t>(c));
  }
  return out;
}

std::string encode_utf8(std::u32string_view code_points) {
  std::string out;
  out.reserve(code_points.size());
  for (char32_t c : code_points) append_utf8(out, c);
  return out;
}

// The standard's percent-encode sets; every one holds all code points above U+007E.
enum class EncodeSet { C0Control, Fragment, Query, SpecialQuery, Path, Userinfo };

// Controls, DEL and everything beyond ASCII are settled first, so the switch decides only for
// printable ASCII. Userinfo builds on Path and Path on Query, so a character added to Query
// reaches both; Fragment stands apart and leaves '#' alone.
bool in_encode_set(char32_t c, EncodeSet set) {
  if (c <= 0x1F || c > 0x7E) return true;
  switch (set) {
    case EncodeSet::C0Control:
      return false;
    case EncodeSet::Fragment:
      return c == ' ' || c == '"' || c == '<' || c == '>' || c == '`';
    case EncodeSet::Query:
      return c == ' ' || c == '"' || c == '#' || c == '<' || c == '>';
    case EncodeSet::SpecialQuery:
      return in_encode_set(c, EncodeSet::Query) || c == '\'';
    case EncodeSet::Path:
      return in_encode_set(c, EncodeSet::Query) || c == '?' || c == '`' || c == '{' || c == '}';
    case EncodeSet::Userinfo:
      // The range '[' to '^' also takes in the backslash and ']'.
      return in_encode_set(c, EncodeSet::Path) || c == '/' || c == ':' || c == ';' || c == '=' ||
             c == '@' || (c >= '[' && c <= '^') || c == '|';
  }
  return false;
}

void append_percent_encoded_byte(std::string& out, unsigned char byte) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  out += '%';
  out += kHex[byte >> 4];
  out += kHex[byte & 0xF];
}

// '%' is in none of the sets, so escapes already in the input pass unchanged: "%20" does not
// become "%2520". A code point in the set is escaped byte by byte, so U+00E9 gives "%C3%A9".
void append_encoded(std::string& out, char32_t c, EncodeSet set) {
  if (!in_encode_set(c, set)) {
    out += static_cast<char>(c);
    return;
  }
  std::string bytes;
  append_utf8(bytes, c);
  for (unsigned char byte : bytes) append_percent_encoded_byte(out, byte);
}

// Decodes once only: "%2541" gives "%41", not "A". A '%' without two hex digits after it is copied
// as it stands. The result is raw bytes and may not be valid UTF-8, which is why parse_host passes
// it through decode_utf8_lossy.
std::string percent_decode(std::string_view input) {
  std::string out;
  out.reserve(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) {
    if (input[i] == '%' && i + 2 < input.size() &&
        is_ascii_hex(static_cast<unsigned char>(input[i + 1])) &&
        is_ascii_hex(static_cast<unsigned char>(input[i + 2]))) {
      out += static_cast<char>(hex_value(static_cast<unsigned char>(input[i + 1])) * 16 +
                               hex_value(static_cast<unsigned char>(input[i + 2])));
      i += 2;
    } else {
      out += input[i];
    }
  }
  return out;
}

// ---------------------------------------------------------------------------------------------
// Hosts

bool is_forbidden_host_code_point(unsigned char c) {
  switch (c) {
    case 0x00:
    case '\t':
    case '\n':
    case '\r':
    case ' ':
    case '#':
    case '/':
    case ':':
    case '<':
    case '>':
    case '?':
    case '@':
    case '[':
    case '\\':
    case ']':
    case '^':
    case '|':
      return true;
    default:
      return false;
  }
}

// A '%' still present after percent-decoding makes a domain fail, while an opaque host may keep
// it.
bool is_forbidden_domain_code_point(unsigned char c) {
  return is_forbidden_host_code_point(c) || c <= 0x1F || c == '%' || c == 0x7F;
}

// Values that no valid IPv4 part reaches; bigger inputs stop growing here instead of overflowing.
constexpr std::uint64_t kIpv4Saturated = std::uint64_t{1} << 40;

// The prefix sets the radix: "0x10" is 16, "010" is 8 and "08" fails because 8 is no octal digit.
// A lone "0" is too short for the octal branch and stays decimal, and "0x" with nothing after it
// counts as 0.
std::optional<std::uint64_t> parse_ipv4_number(std::string_view input) {
  if (input.empty()) return std::nullopt;
  int radix = 10;
  if (input.size() >= 2 && input[0] == '0' && (input[1] == 'x' || input[1] == 'X')) {
    input.remove_prefix(2);
    radix = 16;
  } else if (input.size() >= 2 && input[0] == '0') {
    input.remove_prefix(1);
    radix = 8;
  }
  std::uint64_t value = 0;
  for (char ch : input) {
    const auto c = static_cast<unsigned char>(ch);
    int digit = -1;
    if (radix == 16 && is_ascii_hex(c))
      digit = hex_value(c);
    else if (radix == 10 && is_ascii_digit(c))
      digit = c - '0';
    else if (radix == 8 && c >= '0' && c <= '7')
      digit = c - '0';
    if (digit < 0) return std::nullopt;
    // The value is at most 2^40 before this step, so even times 16 it stays far below 64 bits. The
    // saturated value is still above the highest limit in parse_ipv4, 2^32, so it is refused
    // there.
    value = value * static_cast<std::uint64_t>(radix) + static_cast<std::uint64_t>(digit);
    if (value > kIpv4Saturated) value = kIpv4Saturated;
  }
  return value;
}

// There is at least one part even for empty input, so callers may use back() unchecked. "a." gives
// "a" and an empty part. The parts point into the input.
std::vector<std::string_view> split_on_dots(std::string_view input) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const auto dot = input.find('.', start);
    if (dot == std::string_view::npos) {
      parts.push_back(input.substr(start));
      return parts;
    }
    parts.push_back(input.substr(start, dot - start));
    start = dot + 1;
  }
}

// Decides whether a host must be an IPv4 address. One trailing dot is ignored, so "1.2.3.4."
// counts as well.
bool ends_in_a_number(std::string_view input) {
  auto parts = split_on_dots(input);
  if (parts.back().empty()) {
    if (parts.size() == 1) return false;
    parts.pop_back();
  }
  const std::string_view last = parts.back();
  if (!last.empty() && last.find_first_not_of("0123456789") == std::string_view::npos) return true;
  return parse_ipv4_number(last).has_value();
}

std::optional<UrlHost> parse_ipv4(std::string_view input) {
  auto parts = split_on_dots(input);
  if (parts.back().empty() && parts.size() > 1) parts.pop_back();
  if (parts.size() > 4) return std::nullopt;
  std::vector<std::uint64_t> numbers;
  for (std::string_view part : parts) {
    auto number = parse_ipv4_number(part);
    if (!number) return std::nullopt;
    numbers.push_back(*number);
  }
  // Every part but the last stands for exactly one byte.
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i)
    if (numbers[i] > 255) return std::nullopt;
  // The last part fills all the bytes that are left. With two parts the limit is 1 << 24, with
  // four it is 1 << 8.
  const std::uint64_t limit = std::uint64_t{1} << (8 * (5 - numbers.size()));
  if (numbers.back() >= limit) return std::nullopt;
  std::uint64_t address = numbers.back();
  for (std::size_t i = 0; i + 1 < numbers.size(); ++i) address += numbers[i] << (8 * (3 - i));

  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    text += std::to_string((address >> shift) & 0xFF);
    if (shift > 0) text += '.';
  }
  return UrlHost{HostKind::Ipv4, std::move(text)};
}

// Takes the text between the brackets. piece_index is the next piece to fill, and compress is the
// index just after the "::", or -1 while none has been seen.
std::optional<UrlHost> parse_ipv6(std::string_view input) {
  // Starts as zeros, so the pieces that "::" stands for need no filling in.
  std::array<std::uint16_t, 8> address{};
  int piece_index = 0;
  int compress = -1;
  std::size_t pointer = 0;
  auto at = [&](std::size_t i) -> char32_t {
    return i < input.size() ? static_cast<unsigned char>(input[i]) : kEof;
  };

  // A leading colon is valid only as "::". The compression takes up piece 0 itself, so compress
  // becomes 1.
  if (at(pointer) == ':') {
    if (at(pointer + 1) != ':') return std::nullopt;
    pointer += 2;
    compress = ++piece_index;
  }
  while (at(pointer) != kEof) {
    if (piece_index == 8) return std::nullopt;
    // The colon after a piece is consumed at the end of its turn, so a colon here is the second of
    // "::". Only one "::" is allowed, since two would leave their lengths ambiguous.
    if (at(pointer) == ':') {
      if (compress != -1) return std::nullopt;
      ++pointer;
      compress = ++piece_index;
      continue;
    }
    unsigned value = 0;
    std::size_t length = 0;
    while (length < 4 && is_ascii_hex(at(pointer))) {
      value = value * 16 + static_cast<unsigned>(hex_value(at(pointer)));
      ++pointer;
      ++length;
    }
    // The dot shows that the digits just read as hex begin a dotted IPv4 tail, so the pointer goes
    // back to read them again as decimal.
    if (at(pointer) == '.') {
      if (length == 0) return std::nullopt;
      pointer -= length;
      // The IPv4 tail fills two pieces, so it can start at piece 6 at the latest.
      if (piece_index > 6) return std::nullopt;
      int numbers_seen = 0;
      while (at(pointer) != kEof) {
        int ipv4_piece = -1;
        if (numbers_seen > 0) {
          if (at(pointer) == '.' && numbers_seen < 4)
            ++pointer;
          else
            return std::nullopt;
        }
        if (!is_ascii_digit(at(pointer))) return std::nullopt;
        // A digit after a leading zero fails, so "0" is accepted and "01" is not. The range check
        // inside the loop keeps the number small however many digits follow.
        while (is_ascii_digit(at(pointer))) {
          const int number = static_cast<int>(at(pointer) - '0');
          if (ipv4_piece == -1)
            ipv4_piece = number;
          else if (ipv4_piece == 0)
            return std::nullopt;
          else
            ipv4_piece = ipv4_piece * 10 + number;
          if (ipv4_piece > 255) return std::nullopt;
          ++pointer;
        }
        // Two decimal numbers share one piece: 192 and 168 give 192 * 256 + 168 = 0xC0A8.
        // piece_index therefore moves on after the second and the fourth number only.
        address[piece_index] =
            static_cast<std::uint16_t>(address[piece_index] * 0x100 + ipv4_piece);
        ++numbers_seen;
        if (numbers_seen == 2 || numbers_seen == 4) ++piece_index;
      }
      if (numbers_seen != 4) return std::nullopt;
      break;
    } else if (at(pointer) == ':') {
      ++pointer;
      // A single colon must be followed by something, so "1:" fails while "1::" reaches the
      // compression branch on the next turn.
      if (at(pointer) == kEof) return std::nullopt;
    } else if (at(pointer) != kEof) {
      return std::nullopt;
    }
    address[piece_index] = static_cast<std::uint16_t>(value);
    ++piece_index;
  }
  // Moves the pieces read after "::" to the end, last one first. For "1::2", compress is 2 and
  // piece_index 3, so one swap takes the 2 from piece 2 to piece 7 and leaves zeros between.
  // Without "::", all eight pieces must have been given.
  if (compress != -1) {
    int swaps = piece_index - compress;
    piece_index = 7;
    while (piece_index != 0 && swaps > 0) {
      std::swap(address[piece_index], address[compress + swaps - 1]);
      --piece_index;
      --swaps;
    }
  } else if (piece_index != 8) {
    return std::nullopt;
  }

  // The first longest run of two or more zero pieces is written as "::".
  int best_start = -1, best_length = 1;
  // best_length starts at 1, so a lone zero piece is written as "0". The strict comparison keeps
  // the earlier of two equally long runs.
  for (int i = 0; i < 8;) {
    if (address[i] != 0) {
      ++i;
      continue;
    }
    int j = i;
    while (j < 8 && address[j] == 0) ++j;
    if (j - i > best_length) {
      best_start = i;
      best_length = j - i;
    }
    i = j;
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text = "[";
  bool ignore_zero = false;
  for (int i = 0; i < 8; ++i) {
    if (ignore_zero && address[i] == 0) continue;
    ignore_zero = false;
    if (i == best_start) {
      // A piece before the run has already written its own colon, so one more completes the "::".
      // At index 0 there is no such piece and both colons are written here.
      text += i == 0 ? "::" : ":";
      ignore_zero = true;
      continue;
    }
    bool leading = true;
    for (int shift = 12; shift >= 0; shift -= 4) {
      const int digit = (address[i] >> shift) & 0xF;
      // Leading zeros are dropped, but the last digit is always written, so a zero piece still
      // gives "0".
      if (digit == 0 && leading && shift > 0) continue;
      leading = false;
      text += kHex[digit];
    }
    if (i != 7) text += ':';
  }
  text += ']';
  return UrlHost{HostKind::Ipv6, std::move(text)};
}

// Opened on the first call and kept for the life of the process. It may be null if ICU could not
// open it, which domain_to_ascii turns into a failed host.
const UIDNA* uts46() {
  // CheckHyphens, UseSTD3ASCIIRules and VerifyDnsLength are off: their errors are ignored below.
  static const UIDNA* idna = [] {
    UErrorCode status = U_ZERO_ERROR;
    return uidna_openUTS46(UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ |
                               UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_NONTRANSITIONAL_TO_UNICODE,
                           &status);
  }();
  return idna;
}

// ICU reports these as errors although the flags wanted here allow them, so they are masked out
// and every other error fails the host.
constexpr uint32_t kIgnoredIdnaErrors =
    UIDNA_ERROR_EMPTY_LABEL | UIDNA_ERROR_LABEL_TOO_LONG | UIDNA_ERROR_DOMAIN_NAME_TOO_LONG |
    UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;

// Finds labels starting with "xn--" in either case. They are pure ASCII but hold Punycode, so they
// must still go through ICU to be checked.
bool has_ace_label(std::string_view domain) {
  for (std::string_view label : split_on_dots(domain)) {
    if (label.size() >= 4 && ascii_lower(static_cast<unsigned char>(label[0])) == 'x' &&
        ascii_lower(static_cast<unsigned char>(label[1])) == 'n' && label[2] == '-' &&
        label[3] == '-')
      return true;
  }
  return false;
}

// UTS 46 ToASCII with the URL standard's flags (see uts46()). ICU's Punycode refuses labels of
// more than 1000 code points in either direction, so such hosts fail here though the standard
// takes them; DNS labels stop at 63 bytes, and failing both ways keeps every serialised URL
// parseable again.
std::optional<std::string> domain_to_ascii(const std::string& domain) {
  std::string result;
  bool ascii = true;
  for (char c : domain) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  // ASCII without such labels needs only lower-casing, so ICU is skipped and its label rules do
  // not apply.
  if (ascii && !has_ace_label(domain)) {
    result = domain;
    for (char& c : result) c = static_cast<char>(ascii_lower(static_cast<unsigned char>(c)));
  } else {
    const UIDNA* idna = uts46();
    if (idna == nullptr) return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    const auto length = static_cast<int32_t>(domain.size());
    result.resize(static_cast<std::size_t>(length) * 4 + 64);
    int32_t written = uidna_nameToASCII_UTF8(idna, domain.data(), length, result.data(),
                                             static_cast<int32_t>(result.size()), &info, &status);
    // On overflow ICU returns the length it needs, so the second call gets exactly that much room.
    // The status must be reset first because ICU functions do nothing when handed a failing
    // status.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      status = U_ZERO_ERROR;
      info = UIDNA_INFO_INITIALIZER;
      result.resize(static_cast<std::size_t>(written));
      written = uidna_nameToASCII_UTF8(idna, domain.data(), length, result.data(),
                                       static_cast<int32_t>(result.size()), &info, &status);
    }
    if (U_FAILURE(status) || (info.errors & ~kIgnoredIdnaErrors) != 0) return std::nullopt;
    result.resize(static_cast<std::size_t>(written));
  }
  // Catches an empty domain as well as one whose characters were all mapped to nothing.
  if (result.empty()) return std::nullopt;
  // Checked on the final text because decoding and mapping can bring in forbidden characters:
  // "a%2Fb" arrives here as "a/b" and fails.
  for (char c : result)
    if (is_forbidden_domain_code_point(static_cast<unsigned char>(c))) return std::nullopt;
  return result;
}

// Used for schemes that are not special. The text keeps its case and its escapes, and digits are
// not read as IPv4, so "1.2" stays "1.2". An empty host is valid here and gets its own kind.
std::optional<UrlHost> parse_opaque_host(std::string_view input) {
  for (char c : input)
    if (is_forbidden_host_code_point(static_cast<unsigned char>(c))) return std::nullopt;
  std::string text;
  for (char c : input) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x1F || byte > 0x7E)
      append_percent_encoded_byte(text, byte);
    else
      text += c;
  }
  // Braced initialisers run left to right, so the emptiness test comes before the text is moved
  // away.
  return UrlHost{text.empty() ? HostKind::Empty : HostKind::Opaque, std::move(text)};
}

// ---------------------------------------------------------------------------------------------
// The URL parser

std::optional<std::uint16_t> default_port(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  if (scheme == "ftp") return 21;
  return std::nullopt;
}

// Special schemes accept a backslash as a slash, have their hosts parsed as domains and, apart
// from "file", must have a host.
bool is_special_scheme(std::string_view scheme) {
  return scheme == "ftp" || scheme == "file" || scheme == "http" || scheme == "https" ||
         scheme == "ws" || scheme == "wss";
}

// Also accepts the old form "C|", which the Path state rewrites to "C:" when it is the first
// segment of a file URL.
bool is_windows_drive_letter(std::string_view text) {
  return text.size() == 2 && is_ascii_alpha(static_cast<unsigned char>(text[0])) &&
         (text[1] == ':' || text[1] == '|');
}

bool is_normalized_windows_drive_letter(std::string_view text) {
  return is_windows_drive_letter(text) && text[1] == ':';
}

bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (ascii_lower(static_cast<unsigned char>(a[i])) !=
        ascii_lower(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

// The path buffer keeps escapes undecoded, so an encoded dot has to be recognised here in both
// cases.
bool is_single_dot_segment(std::string_view s) {
  return s == "." || equals_ignoring_ascii_case(s, "%2e");
}

// All four spellings count, so "/a/%2E./b" becomes "/b".
bool is_double_dot_segment(std::string_view s) {
  return s == ".." || equals_ignoring_ascii_case(s, ".%2e") ||
         equals_ignoring_ascii_case(s, "%2e.") || equals_ignoring_ascii_case(s, "%2e%2e");
}

void shorten_path(Url& url) {
  if (url.scheme == "file" && url.path.size() == 1 &&
      is_normalized_windows_drive_letter(url.path[0]))
    return;
  if (!url.path.empty()) url.path.pop_back();
}

enum class State {
  SchemeStart,
  Scheme,
  SpecialAuthoritySlashes,
  SpecialAuthorityIgnoreSlashes,
  PathOrAuthority,
  Authority,
  Host,
  Port,
  File,
  FileSlash,
  FileHost,
  PathStart,
  Path,
  OpaquePath,
  Query,
  Fragment,
};

// Controls and spaces are trimmed at the ends only, but tabs and line breaks are removed
// everywhere: a line break inside "ht tp" in place of the space still gives "http". This has to
// happen before parsing, as the states do not expect those characters.
std::u32string clean_input(std::string_view utf8) {
  std::u32string raw = decode_code_points(utf8);
  std::size_t begin = 0, end = raw.size();
  while (begin < end && raw[begin] <= 0x20) ++begin;
  while (end > begin && raw[end - 1] <= 0x20) --end;
  std::u32string input;
  input.reserve(end - begin);
  for (std::size_t i = begin; i < end; ++i)
    if (raw[i] != '\t' && raw[i] != '\n' && raw[i] != '\r') input.push_back(raw[i]);
  return input;
}

}  // namespace

// The order matters: brackets mean IPv6 for every scheme, then opaque hosts leave, and only
// domains are percent-decoded. Decoding the escapes before the UTF-8 makes "%C3%A9" one letter.
std::optional<UrlHost> parse_host(std::string_view input, bool is_opaque) {
  if (!input.empty() && input.front() == '[') {
    if (input.size() < 2 || input.back() != ']') return std::nullopt;
    return parse_ipv6(input.substr(1, input.size() - 2));
  }
  if (is_opaque) return parse_opaque_host(input);
  const std::string domain = decode_utf8_lossy(percent_decode(input));
  auto ascii = domain_to_ascii(domain);
  if (!ascii) return std::nullopt;
  if (ends_in_a_number(*ascii)) return parse_ipv4(*ascii);
  return UrlHost{HostKind::Domain, std::move(*ascii)};
}

// Each turn handles one code point and then advances. A state that steps the pointer back makes
// the next state read the same code point again, which is how delimiters are passed on.
std::optional<Url> parse_url(std::string_view text) {
  const std::u32string input = clean_input(text);
  const auto length = static_cast<std::ptrdiff_t>(input.size());
  auto at = [&](std::ptrdiff_t i) -> char32_t {
    return (i >= 0 && i < length) ? input[static_cast<std::size_t>(i)] : kEof;
  };
  auto remaining_starts_with = [&](std::ptrdiff_t pointer, char32_t c) {
    return at(pointer + 1) == c;
  };

  Url url;
  State state = State::SchemeStart;
  std::u32string buffer;    // scheme, userinfo, host and port text
  std::string path_buffer;  // the path segment being read, already encoded
  // inside_brackets keeps the colons of an IPv6 address from starting a port. password_token_seen
  // stays set after the first colon of the userinfo.
  bool at_sign_seen = false, inside_brackets = false, password_token_seen = false;
  std::ptrdiff_t pointer = 0;

  for (;;) {
    const char32_t c = at(pointer);
    switch (state) {
      case State::SchemeStart:
        if (!is_ascii_alpha(c)) return std::nullopt;  // no scheme, and there is no base
        buffer.push_back(ascii_lower(c));
        state = State::Scheme;
        break;

      case State::Scheme:
        if (is_ascii_alpha(c) || is_ascii_digit(c) || c == '+' || c == '-' || c == '.') {
          buffer.push_back(ascii_lower(c));
        } else if (c == ':') {
          // The scheme must be stored before the branches below, because is_special() reads it.
          url.scheme = encode_utf8(buffer);
          buffer.clear();
          if (url.scheme == "file") {
            state = State::File;
          } else if (url.is_special()) {
            state = State::SpecialAuthoritySlashes;
          } else if (remaining_starts_with(pointer, '/')) {
            state = State::PathOrAuthority;
            // Skips the first slash, so PathOrAuthority looks at the second one.
            ++pointer;
          } else {
            url.has_opaque_path = true;
            state = State::OpaquePath;
          }
        } else {
          return std::nullopt;
        }
        break;

      case State::SpecialAuthoritySlashes:
        state = State::SpecialAuthorityIgnoreSlashes;
        if (c == '/' && remaining_starts_with(pointer, '/'))
          ++pointer;
        else
          --pointer;
        break;

      case State::SpecialAuthorityIgnoreSlashes:
        if (c != '/' && c != '\\') {
          state = State::Authority;
          --pointer;
        }
        break;

      case State::PathOrAuthority:
        if (c == '/') {
          state = State::Authority;
        } else {
          state = State::Path;
          --pointer;
        }
        break;

      case State::Authority:
        if (c == '@') {
          // The earlier '@' turned out to belong to the userinfo, so it is put back in encoded
          // form. "a@b@h" first stores "a", then adds "%40b", giving the username "a%40b" and the
          // host "h".
          if (at_sign_seen) buffer.insert(0, U"%40");
          at_sign_seen = true;
          for (char32_t code_point : buffer) {
            // Only the first colon separates name and password; later ones are encoded, so
            // "u:p:q@h" has the password "p%3Aq".
            if (code_point == ':' && !password_token_seen) {
              password_token_seen = true;
              continue;
            }
            append_encoded(password_token_seen ? url.password : url.username, code_point,
                           EncodeSet::Userinfo);
          }
          buffer.clear();
        } else if (c == kEof || c == '/' || c == '?' || c == '#' ||
                   (url.is_special() && c == '\\')) {
          if (at_sign_seen && buffer.empty()) return std::nullopt;
          pointer -= static_cast<std::ptrdiff_t>(buffer.size()) + 1;
          buffer.clear();
          state = State::Host;
        } else {
          buffer.push_back(c);
        }
        break;

      case State::Host:
        if (c == ':' && !inside_brackets) {
          if (buffer.empty()) return std::nullopt;
          auto host = parse_host(encode_utf8(buffer), !url.is_special());
          if (!host) return std::nullopt;
          url.host = std::move(*host);
          buffer.clear();
          state = State::Port;
        } else if (c == kEof || c == '/' || c == '?' || c == '#' ||
                   (url.is_special() && c == '\\')) {
          --pointer;
          if (url.is_special() && buffer.empty()) return std::nullopt;
          auto host = parse_host(encode_utf8(buffer), !url.is_special());
          if (!host) return std::nullopt;
          url.host = std::move(*host);
          buffer.clear();
          state = State::PathStart;
        } else {
          if (c == '[') inside_brackets = true;
          if (c == ']') inside_brackets = false;
          buffer.push_back(c);
        }
        break;

      case State::Port:
        if (is_ascii_digit(c)) {
          buffer.push_back(c);
        } else if (c == kEof || c == '/' || c == '?' || c == '#' ||
                   (url.is_special() && c == '\\')) {
          // A colon with no digits after it is accepted and leaves the port unset.
          if (!buffer.empty()) {
            std::uint32_t port = 0;
            for (char32_t digit : buffer) {
              port = port * 10 + (digit - '0');
              // Checked after each digit, so the number cannot overflow however long the digits
              // run.
              if (port > 65535) return std::nullopt;
            }
            if (default_port(url.scheme) == port)
              url.port.reset();
            else
              url.port = static_cast<std::uint16_t>(port);
            buffer.clear();
          }
          state = State::PathStart;
          --pointer;
        } else {
          return std::nullopt;
        }
        break;

      case State::File:
        url.host = UrlHost{HostKind::Empty, ""};
        if (c == '/' || c == '\\') {
          state = State::FileSlash;
        } else {
          state = State::Path;
          --pointer;
        }
        break;

      case State::FileSlash:
        // Only a second slash opens a host; "file:/a" goes straight to the path.
        if (c == '/' || c == '\\') {
          state = State::FileHost;
        } else {
          state = State::Path;
          --pointer;
        }
        break;

      case State::FileHost:
        if (c == kEof || c == '/' || c == '\\' || c == '?' || c == '#') {
          --pointer;
          const std::string host_text = encode_utf8(buffer);
          if (is_windows_drive_letter(host_text)) {
            // The drive letter is the path's first segment, not a host.
            path_buffer = host_text;
            state = State::Path;
          } else if (buffer.empty()) {
            url.host = UrlHost{HostKind::Empty, ""};
            state = State::PathStart;
          } else {
            auto host = parse_host(host_text, false);
            if (!host) return std::nullopt;
            // Compared after host parsing, so "LOCALHOST" is lower-cased by then and also becomes
            // the empty host.
            if (host->text == "localhost") host = UrlHost{HostKind::Empty, ""};
            url.host = std::move(*host);
            state = State::PathStart;
          }
          buffer.clear();
        } else {
          buffer.push_back(c);
        }
        break;

      case State::PathStart:
        if (url.is_special()) {
          state = State::Path;
          if (c != '/' && c != '\\') --pointer;
        } else if (c == '?') {
          url.query.emplace();
          state = State::Query;
        } else if (c == '#') {
          url.fragment.emplace();
          state = State::Fragment;
        } else if (c != kEof) {
          state = State::Path;
          if (c != '/') --pointer;
        }
        break;

      case State::Path:
        if (c == kEof || c == '/' || (url.is_special() && c == '\\') || c == '?' || c == '#') {
          const bool slash = c == '/' || (url.is_special() && c == '\\');
          // A dot segment that ends the path leaves an empty segment behind to keep the trailing
          // slash: "/a/b/.." drops "b" and becomes "/a/". When a slash follows, the next segment
          // takes that place.
          if (is_double_dot_segment(path_buffer)) {
            shorten_path(url);
            if (!slash) url.path.emplace_back();
          } else if (is_single_dot_segment(path_buffer)) {
            if (!slash) url.path.emplace_back();
          } else {
            if (url.scheme == "file" && url.path.empty() && is_windows_drive_letter(path_buffer))
              path_buffer[1] = ':';
            url.path.push_back(path_buffer);
          }
          path_buffer.clear();
          if (c == '?') {
            url.query.emplace();
            state = State::Query;
          } else if (c == '#') {
            url.fragment.emplace();
            state = State::Fragment;
          }
        } else {
          append_encoded(path_buffer, c, EncodeSet::Path);
        }
        break;

      case State::OpaquePath:
        if (c == '?') {
          url.query.emplace();
          state = State::Query;
        } else if (c == '#') {
          url.fragment.emplace();
          state = State::Fragment;
        } else if (c != kEof) {
          // This set covers just controls and non-ASCII, so a space inside "mailto:a b" stays a
          // space.
          append_encoded(url.opaque_path, c, EncodeSet::C0Control);
        }
        break;

      case State::Query:
        if (c == '#') {
          url.fragment.emplace();
          state = State::Fragment;
        } else if (c != kEof) {
          append_encoded(*url.query, c,
                         url.is_special() ? EncodeSet::SpecialQuery : EncodeSet::Query);
        }
        break;

      case State::Fragment:
        if (c != kEof) append_encoded(*url.fragment, c, EncodeSet::Fragment);
        break;
    }
    // A state that stepped back at the end stands at length - 1, so the loop goes on and the next
    // state gets its own turn with kEof.
    if (pointer >= length) break;
    ++pointer;
  }
  return url;
}

bool Url::is_special() const { return is_special_scheme(scheme); }

// Each segment brings its own leading slash: no segments give "", one empty segment gives "/", and
// "a" with an empty one gives "/a/".
std::string Url::path_text() const {
  if (has_opaque_path) return opaque_path;
  std::string out;
  for (const auto& segment : path) {
    out += '/';
    out += segment;
  }
  return out;
}

std::string Url::host_and_port() const {
  if (!host) return "";
  std::string out = host->text;
  if (port) {
    out += ':';
    out += std::to_string(*port);
  }
  return out;
}

std::string Url::href() const {
  std::string out = scheme + ":";
  // A host that is present but empty still writes "//". With no host, "foo:/.//b" is stored as an
  // empty segment and "b", and needs the "/." below to come out as the same URL.
  if (host) {
    out += "//";
    if (!username.empty() || !password.empty()) {
      out += username;
      // A password without a username is written as ":p@", which parses back to the same parts.
      if (!password.empty()) out += ":" + password;
      out += '@';
    }
    out += host_and_port();
  } else if (!has_opaque_path && path.size() > 1 && path[0].empty()) {
    out += "/.";  // keeps "//" at the start of the path from reading as an authority
  }
  out += path_text();
  // Presence is tested rather than length, so an empty query or fragment keeps its '?' or '#'.
  if (query) out += "?" + *query;
  if (fragment) out += "#" + *fragment;
  return out;
}

std::string Url::origin() const {
  if (scheme == "blob") {
    auto inner = parse_url(path_text());
    if (inner && (inner->scheme == "http" || inner->scheme == "https")) return inner->origin();
    return "null";
  }
  // The credentials are left out, and a default port was already dropped in parsing, so URLs that
  // differ only in these share one origin.
  if (scheme == "ftp" || scheme == "http" || scheme == "https" || scheme == "ws" || scheme == "wss")
    return scheme + "://" + host_and_port();
  return "null";
}

}  // namespace qv
