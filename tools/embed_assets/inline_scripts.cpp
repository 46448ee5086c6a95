/*
 * Extracts the text of script elements without a src attribute from an HTML page and turns a
 * script's text into the hash source a Content-Security-Policy accepts. inline_scripts() walks the
 * page once from front to back, jumping over comments and using find_tag() and read_attributes()
 * to find where each body begins and ends. The bodies must stay byte for byte as in the page,
 * because a browser hashes exactly that text.
 */
#include "inline_scripts.h"

#include <openssl/evp.h>

#include <cctype>

namespace qv::embed {

namespace {

// tolower is undefined for negative values other than EOF, which bytes above 0x7F become where
// char is signed.
char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// True when `html` holds `tag` (lower case) at `at`, followed by a character that ends a tag name.
bool tag_at(std::string_view html, std::size_t at, std::string_view tag) {
  if (at + tag.size() > html.size()) return false;
  for (std::size_t i = 0; i < tag.size(); ++i)
    if (lower(html[at + i]) != tag[i]) return false;
  // A name cut off by the end of the text is no tag. The check below also rejects longer names:
  // "<scripts>" does not match "<script".
  if (at + tag.size() == html.size()) return false;
  const char next = html[at + tag.size()];
  return is_space(next) || next == '>' || next == '/';
}

std::size_t find_tag(std::string_view html, std::size_t from, std::string_view tag) {
  for (std::size_t at = html.find('<', from); at != std::string_view::npos;
       at = html.find('<', at + 1))
    if (tag_at(html, at, tag)) return at;
  return std::string_view::npos;
}

// Reads the attributes of a start tag from just after its name; returns the position after '>'
// and whether a src attribute was among them.
std::size_t read_attributes(std::string_view html, std::size_t at, bool& has_src) {
  has_src = false;
  while (at < html.size()) {
    while (at < html.size() && (is_space(html[at]) || html[at] == '/')) ++at;
    if (at >= html.size()) break;
    if (html[at] == '>') return at + 1;
    std::string name;
    while (at < html.size() && !is_space(html[at]) && html[at] != '=' && html[at] != '>' &&
           html[at] != '/')
      name += lower(html[at++]);
    if (name == "src") has_src = true;
    while (at < html.size() && is_space(html[at])) ++at;
    if (at < html.size() && html[at] == '=') {
      ++at;
      while (at < html.size() && is_space(html[at])) ++at;
      if (at < html.size() && (html[at] == '"' || html[at] == '\'')) {
        // A quoted value is skipped whole, so a '>' or "src" inside it neither ends the tag nor
        // counts as an attribute.
        const std::size_t close = html.find(html[at], at + 1);
        at = close == std::string_view::npos ? html.size() : close + 1;
      } else {
        while (at < html.size() && !is_space(html[at]) && html[at] != '>') ++at;
      }
    }
  }
  return html.size();
}

}  // namespace

std::vector<std::string> inline_scripts(std::string_view html) {
  std::vector<std::string> scripts;
  std::size_t at = 0;
  while (at < html.size()) {
    const std::size_t comment = html.find("<!--", at);
    const std::size_t script = find_tag(html, at, "<script");
    if (script == std::string_view::npos) break;
    // A comment that opens before the next script is skipped to its end and the search restarts
    // there, so scripts inside comments are not collected.
    if (comment != std::string_view::npos && comment < script) {
      const std::size_t end = html.find("-->", comment + 4);
      if (end == std::string_view::npos) break;
      at = end + 3;
      continue;
    }
    bool has_src = false;
    const std::size_t body = read_attributes(html, script + 7, has_src);
    const std::size_t close = find_tag(html, body, "</script");
    // Without a closing tag the body runs to the end of the page, which also ends the loop.
    const std::size_t body_end = close == std::string_view::npos ? html.size() : close;
    if (!has_src) scripts.emplace_back(html.substr(body, body_end - body));
    at = body_end;
  }
  return scripts;
}

std::string csp_sha256_source(std::string_view script) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(script.data(), script.size(), digest, &length, EVP_sha256(), nullptr);
  // Base64 turns each started group of 3 bytes into 4 characters: 32 digest bytes give 4 * 11 =
  // 44. The NUL that EVP_EncodeBlock adds falls on the string's own terminator.
  std::string encoded(4 * ((length + 2) / 3), '\0');
  EVP_EncodeBlock(reinterpret_cast<unsigned char*>(encoded.data()), digest,
                  static_cast<int>(length));
  return "'sha256-" + encoded + "'";
}

}  // namespace qv::embed
