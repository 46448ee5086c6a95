/*
 * Reads a semantic version strictly and writes it back as text. parse_semantic_version cuts the
 * build part off first, then the pre-release part, and reads what remains as three numbers. The
 * helpers return the reason for a refusal as text, which the parser wraps together with the whole
 * input. No partly filled version is ever returned.
 */
#include "config/semantic_version.h"

#include <fmt/format.h>

#include <limits>

namespace qv {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

bool is_identifier_char(char c) {
  return is_digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
}

// Reads one decimal number; what names it in the error. A sign or a space is refused because it is
// not a digit.
tl::expected<std::uint64_t, std::string> read_number(std::string_view part, const char* what) {
  if (part.empty()) return tl::unexpected(fmt::format("empty {} number", what));
  // A lone "0" passes, while "01" and "00" do not.
  if (part.size() > 1 && part[0] == '0') {
    return tl::unexpected(fmt::format("{} number `{}` has a leading zero", what, part));
  }
  std::uint64_t value = 0;
  for (char c : part) {
    if (!is_digit(c))
      return tl::unexpected(fmt::format("{} number `{}` is not a number", what, part));
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Tested before multiplying, as unsigned arithmetic would wrap silently. With value
    // 1844674407370955161 the digit 5 still fits and gives the 64-bit maximum, but for the digit 6
    // the bound drops to 1844674407370955160 and the number is refused.
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) {
      return tl::unexpected(fmt::format("{} number `{}` is too large", what, part));
    }
    value = value * 10 + digit;
  }
  return value;
}

// Dot-separated identifiers; in a pre-release part a numeric identifier has no leading zero.
tl::expected<void, std::string> check_identifiers(std::string_view part, bool pre_release) {
  const char* what = pre_release ? "pre-release" : "build";
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = part.find('.', start);
    const std::string_view identifier =
        part.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
    // Catches an empty part as well as a leading, trailing or doubled dot: "1.0.0-", "1.0.0-a."
    // and "1.0.0-a..b" all end here.
    if (identifier.empty()) return tl::unexpected(fmt::format("empty {} identifier", what));
    bool numeric = true;
    for (char c : identifier) {
      if (!is_identifier_char(c)) {
        return tl::unexpected(fmt::format("{} identifier `{}` has a character outside [0-9A-Za-z-]",
                                          what, identifier));
      }
      numeric = numeric && is_digit(c);
    }
    // "1.0.0-01" is refused, but "1.0.0-0", "1.0.0-0a" and "1.0.0+01" are accepted.
    if (pre_release && numeric && identifier.size() > 1 && identifier[0] == '0') {
      return tl::unexpected(
          fmt::format("pre-release identifier `{}` has a leading zero", identifier));
    }
    if (dot == std::string_view::npos) return {};
    start = dot + 1;
  }
}

}  // namespace

std::string SemanticVersion::text() const {
  std::string out = fmt::format("{}.{}.{}", major, minor, patch);
  if (!pre.empty()) out += "-" + pre;
  if (!build.empty()) out += "+" + build;
  return out;
}

tl::expected<SemanticVersion, std::string> parse_semantic_version(std::string_view text) {
  auto fail = [&](const std::string& why) {
    return tl::unexpected(fmt::format("invalid semantic version `{}`: {}", text, why));
  };
  std::string_view rest = text;
  SemanticVersion version;
  // The plus must be looked for before the hyphen, since a build part may contain hyphens:
  // "1.2.3+a-b" has the build "a-b" and no pre-release part.
  if (const auto plus = rest.find('+'); plus != std::string_view::npos) {
    version.build = std::string(rest.substr(plus + 1));
    rest = rest.substr(0, plus);
    if (auto ok = check_identifiers(version.build, false); !ok) return fail(ok.error());
  }
  // The first hyphen splits, so later ones stay in the pre-release part: "1.0.0-a-b" gives "a-b".
  if (const auto hyphen = rest.find('-'); hyphen != std::string_view::npos) {
    version.pre = std::string(rest.substr(hyphen + 1));
    rest = rest.substr(0, hyphen);
    if (auto ok = check_identifiers(version.pre, true); !ok) return fail(ok.error());
  }
  const auto first_dot = rest.find('.');
  const auto second_dot =
      first_dot == std::string_view::npos ? first_dot : rest.find('.', first_dot + 1);
  if (second_dot == std::string_view::npos ||
      rest.find('.', second_dot + 1) != std::string_view::npos) {
    return fail("expected three numbers separated by dots");
  }
  auto major = read_number(rest.substr(0, first_dot), "major");
  if (!major) return fail(major.error());
  // For "1.10.0" the dots are at 1 and 4, so two characters, "10", are taken.
  auto minor = read_number(rest.substr(first_dot + 1, second_dot - first_dot - 1), "minor");
  if (!minor) return fail(minor.error());
  auto patch = read_number(rest.substr(second_dot + 1), "patch");
  if (!patch) return fail(patch.error());
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

}  // namespace qv
