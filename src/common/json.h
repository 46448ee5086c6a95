#pragma once
// JSON as the program holds it: generic values keep object keys in ascending byte order
// (nlohmann's objects are std::map) and are written compactly.

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace qv {

using Json = nlohmann::json;
// Records with declared fields are built in this type, so their keys keep the declared order.
using OrderedJson = nlohmann::ordered_json;

// Containers nested deeper than this make a text unreadable. Copying, writing and comparing
// values recurse, so a hostile text of some 100 KB nested 50,000 deep would exhaust the stack;
// nothing the page, the companions or the release host send comes near this.
inline constexpr std::size_t kJsonNestingLimit = 256;

// Whether no array or object in the text is nested deeper than the limit. Reads the text as JSON
// tokens (brackets inside strings do not count) without building anything.
bool json_nesting_within(std::string_view text, std::size_t limit = kJsonNestingLimit);

// Exactly one JSON value with only white space around it, nested no deeper than the limit;
// nullopt otherwise. Integers that fit in 64 bits stay exact; other numbers become doubles.
std::optional<Json> parse_single_json(std::string_view text);

// As parse_single_json, but an object that repeats a key makes the whole text unreadable.
std::optional<Json> parse_single_json_rejecting_duplicates(std::string_view text);

// Compact text: no white space between tokens, keys in ascending byte order, doubles in their
// shortest form. Invalid UTF-8 inside strings is replaced rather than thrown.
std::string write_json(const Json& value);
std::string write_json(const OrderedJson& value);

// A value on its way to the page, already written: generic values carry their keys in byte
// order, records their declared order. Answers and channel messages travel in this form.
class WireJson {
 public:
  WireJson() : text_("null") {}
  WireJson(const Json& value) : text_(write_json(value)) {}  // NOLINT: generic values convert
  static WireJson record(const OrderedJson& value) { return WireJson(write_json(value), 0); }

  const std::string& text() const { return text_; }
  Json parse() const;  // back to a generic value (tests, and readers that need one)

 private:
  WireJson(std::string text, int) : text_(std::move(text)) {}
  std::string text_;
};

}  // namespace qv
