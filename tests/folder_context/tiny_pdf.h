/*
 * Assembles a complete PDF in one string: numbered objects first, then a table of their byte
 * offsets, then a trailer that points to both. Text passes through Latin-1 conversion and escaping
 * into a content stream per page. When a user password is set, a file key is derived first, each
 * content stream is encrypted under a key of its own, and an encryption dictionary becomes the
 * last object. Object numbers follow from positions in a vector, so the order in which objects are
 * added matters.
 */
#pragma once
// Small PDF files written byte by byte, so the tests and the benchmark carry no binary fixtures.
// Text uses the standard Helvetica font with WinAnsi encoding; text given as UTF-8 must stay
// within Latin-1. An encrypted file uses the standard security handler, revision 2 (RC4, 40 bits).

#include <openssl/evp.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::testing {

namespace tiny_pdf_detail {

// Two-byte sequences are folded into one byte: "é" is C3 A9, giving (3 << 6) | 0x29 = 0xE9. Bytes
// of longer sequences match neither branch and are dropped, as is a lead byte at the very end.
inline std::string latin1_from_utf8(std::string_view utf8) {
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto byte = static_cast<unsigned char>(utf8[i]);
    if (byte < 0x80) {
      out += static_cast<char>(byte);
    } else if ((byte & 0xE0) == 0xC0 && i + 1 < utf8.size()) {
      const auto next = static_cast<unsigned char>(utf8[++i]);
      out += static_cast<char>(((byte & 0x1F) << 6) | (next & 0x3F));
    }
  }
  return out;
}

inline std::string pdf_string(std::string_view utf8) {
  std::string out = "(";
  for (char c : latin1_from_utf8(utf8)) {
    // A bare parenthesis could end the string early or leave it open, and a backslash would start
    // an escape, so each gets a backslash in front.
    if (c == '(' || c == ')' || c == '\\') out += '\\';
    out += c;
  }
  return out + ")";
}

// Encrypted entries may hold any byte value, and hex form carries them without escaping: 0x2F
// becomes "2F".
inline std::string hex(std::string_view bytes) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out = "<";
  for (char c : bytes) {
    // Where char is signed, a byte of 0x80 or more would otherwise give a negative index.
    const auto byte = static_cast<unsigned char>(c);
    out += digits[byte >> 4];
    out += digits[byte & 15];
  }
  return out + ">";
}

// Returns the 16 raw digest bytes, not hex text, because callers cut keys from it.
inline std::string md5(std::string_view bytes) {
  std::array<unsigned char, 16> digest{};
  unsigned int length = 0;
  EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr);
  return std::string(reinterpret_cast<const char*>(digest.data()), length);
}

// The same call encrypts and decrypts, since the key stream is simply XORed over the data, and the
// length never changes. The key must not be empty: its size is used as a divisor.
inline std::string rc4(std::string_view key, std::string_view data) {
  std::array<unsigned char, 256> s{};
  for (int i = 0; i < 256; ++i) s[i] = static_cast<unsigned char>(i);
  for (int i = 0, j = 0; i < 256; ++i) {
    j = (j + s[i] + static_cast<unsigned char>(key[i % key.size()])) & 255;
    std::swap(s[i], s[j]);
  }
  std::string out(data);
  for (std::size_t n = 0, i = 0, j = 0; n < out.size(); ++n) {
    i = (i + 1) & 255;
    j = (j + s[i]) & 255;
    std::swap(s[i], s[j]);
    out[n] = static_cast<char>(out[n] ^ s[(s[i] + s[j]) & 255]);
  }
  return out;
}

// The result has exactly 32 bytes: a 7-letter password takes the first 25 padding bytes, an empty
// one takes all 32, and a longer one is cut, which keeps the subtraction from going below zero.
inline std::string padded_password(std::string_view password) {
  static const unsigned char padding[32] = {0x28, 0xBF, 0x4E, 0x5E, 0x4E, 0x75, 0x8A, 0x41,
                                            0x64, 0x00, 0x4E, 0x56, 0xFF, 0xFA, 0x01, 0x08,
                                            0x2E, 0x2E, 0x00, 0xB6, 0xD0, 0x68, 0x3E, 0x80,
                                            0x2F, 0x0C, 0xA9, 0xFE, 0x64, 0x53, 0x69, 0x7A};
  std::string out(password.substr(0, 32));
  out.append(reinterpret_cast<const char*>(padding), 32 - out.size());
  return out;
}

}  // namespace tiny_pdf_detail

// The default is one page without lines, not a document without pages.
struct TinyPdfOptions {
  // One entry per page; each page shows its lines from the top. An empty page draws nothing.
  std::vector<std::vector<std::string>> pages = {{}};
  // Set: the file is encrypted and opens only with this user password.
  std::optional<std::string> user_password;
};

inline std::string make_pdf(const TinyPdfOptions& options) {
  using namespace tiny_pdf_detail;
  // Goes into the key seed and again into the trailer's ID; a reader derives the key from the
  // latter, so both must be the same bytes.
  const std::string file_id = "quorvane-fixture";  // 16 bytes
  const std::int32_t permissions = -44;
  std::string file_key;
  std::string owner_entry;
  std::string user_entry;
  if (options.user_password) {
    const std::string user = padded_password(*options.user_password);
    owner_entry = rc4(md5(padded_password("dono")).substr(0, 5), user);
    // A reader repeats this hash, so the order is fixed: padded user password, owner entry,
    // permissions, file ID. The permissions go in low byte first, -44 becoming D4 FF FF FF, and
    // must equal the number printed under /P.
    std::string seed = user + owner_entry;
    for (int shift = 0; shift < 32; shift += 8)
      seed += static_cast<char>((static_cast<std::uint32_t>(permissions) >> shift) & 255);
    seed += file_id;
    file_key = md5(seed).substr(0, 5);
    // Lets a reader check a password: it derives the key, encrypts the same padding and compares.
    user_entry = rc4(file_key, padded_password(""));
  }
  // An empty file key means no encryption and returns the data as it is. Otherwise the 5-byte key
  // is extended by three bytes of object number, low byte first, and two of generation number,
  // always zero here. The object number must therefore be the one the stream is finally written
  // under.
  auto encrypt_for = [&](int object, std::string_view data) {
    if (file_key.empty()) return std::string(data);
    std::string key = file_key;
    key += static_cast<char>(object & 255);
    key += static_cast<char>((object >> 8) & 255);
    key += static_cast<char>((object >> 16) & 255);
    // The explicit length matters, as a plain literal would end at its first NUL and add nothing.
    key += std::string("\0\0", 2);
    return rc4(md5(key).substr(0, 10), data);
  };

  // Objects: 1 catalog, 2 page tree, 3 font, then per page a page and its contents.
  std::vector<std::string> objects(3);
  std::string kids;
  const int page_count = static_cast<int>(options.pages.size());
  for (int p = 0; p < page_count; ++p) {
    // Page 0 gets objects 4 and 5, page 1 gets 6 and 7. This holds because the loop appends the
    // page first and its contents second, after the three reserved slots.
    const int page_object = 4 + 2 * p;
    const int content_object = page_object + 1;
    kids += std::to_string(page_object) + " 0 R ";
    std::string content;
    if (!options.pages[p].empty()) {
      content = "BT /F1 11 Tf 14 TL 56 800 Td\n";
      for (const auto& line : options.pages[p]) content += pdf_string(line) + " Tj T*\n";
      content += "ET\n";
    }
    objects.push_back(
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font "
        "<< /F1 3 0 R >> >> /Contents " +
        std::to_string(content_object) + " 0 R >>");
    // Encryption comes before the length is taken, so /Length describes the bytes as stored.
    const std::string stream = encrypt_for(content_object, content);
    objects.push_back("<< /Length " + std::to_string(stream.size()) + " >>\nstream\n" + stream +
                      "\nendstream");
  }
  // The reserved slots are filled after the loop, once the list of page references is complete.
  objects[0] = "<< /Type /Catalog /Pages 2 0 R >>";
  objects[1] = "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(page_count) + " >>";
  objects[2] = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>";
  // Must be the last object added, since the trailer refers to it by the object count. Its own
  // strings stay unencrypted because a reader needs them to obtain the key.
  if (options.user_password)
    objects.push_back("<< /Filter /Standard /V 1 /R 2 /O " + hex(owner_entry) + " /U " +
                      hex(user_entry) + " /P " + std::to_string(permissions) + " >>");

  std::string pdf = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::vector<std::size_t> offsets;
  for (std::size_t i = 0; i < objects.size(); ++i) {
    // Taken just before the object's header is appended; the first object starts at 15, right
    // after the two header lines.
    offsets.push_back(pdf.size());
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  const std::size_t xref = pdf.size();
  // The count is one higher than the number of objects because entry 0 heads the list of free
  // entries.
  pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
  for (std::size_t offset : offsets) {
    std::string number = std::to_string(offset);
    // Entries have a fixed width of 20 bytes including the line end, so 15 is written as
    // 0000000015.
    pdf += std::string(10 - number.size(), '0') + number + " 00000 n \n";
  }
  pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R";
  if (options.user_password)
    pdf += " /Encrypt " + std::to_string(objects.size()) + " 0 R /ID [" + hex(file_id) +
           hex(file_id) + "]";
  pdf += " >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
  return pdf;
}

inline std::string make_text_pdf(const std::vector<std::string>& lines) {
  return make_pdf(TinyPdfOptions{{lines}, std::nullopt});
}

}  // namespace qv::testing
