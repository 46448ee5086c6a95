/*
 * Looks up a command's arguments by key in a JSON object and words the error when one is missing
 * or of the wrong type. text and optional_text fetch through find and find_given, and both report
 * through invalid, so all messages share one prefix. The Found mode chosen at construction decides
 * whether a mismatch quotes the offending value or names just its kind.
 */
#include "dispatch/argument_reader.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdint>

namespace qv {

namespace {

// As the page's bridge has always worded the found side of a command's type mismatch.
std::string describe_with_value(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return fmt::format("boolean `{}`", value.get<bool>());
    case Json::value_t::number_integer:
      return fmt::format("integer `{}`", value.get<std::int64_t>());
    case Json::value_t::number_unsigned:
      return fmt::format("integer `{}`", value.get<std::uint64_t>());
    case Json::value_t::number_float: {
      const double number = value.get<double>();
      // Whole numbers get one decimal so that they still read as floating point: 3.0 is shown as
      // `3.0`, where the plain format would give `3`. Infinities, NaN and magnitudes from 1e16 up
      // take the plain format.
      if (std::isfinite(number) && number == std::floor(number) && std::fabs(number) < 1e16)
        return fmt::format("floating point `{:.1f}`", number);
      return fmt::format("floating point `{}`", number);
    }
    case Json::value_t::string:
      return fmt::format("string {}", write_json(value));
    case Json::value_t::array:
      return "sequence";
    default:
      return "map";
  }
}

// Names the kind without the value; integers and floating point numbers fall together under
// "number".
std::string describe_kind(const Json& value) {
  switch (value.type()) {
    case Json::value_t::null:
      return "null";
    case Json::value_t::boolean:
      return "boolean";
    case Json::value_t::string:
      return "string";
    case Json::value_t::array:
      return "sequence";
    case Json::value_t::object:
      return "map";
    default:
      return "number";
  }
}

}  // namespace

// Keeps a pointer to args rather than a copy, so args must outlive the reader.
ArgumentReader::ArgumentReader(std::string_view command, const Json& args, Found found)
    : command_(command), found_(found) {
  // Static because args_ may point to it after the constructor ends. Arguments that are not an
  // object are treated as an empty one, so each key then counts as missing.
  static const Json empty = Json::object();
  args_ = args.is_object() ? &args : &empty;
}

// The pointer leads into the arguments themselves; an explicit null is returned as a value, not as
// absence.
const Json* ArgumentReader::find(std::string_view key) const {
  auto it = args_->find(std::string(key));
  return it == args_->end() ? nullptr : &*it;
}

// Treats an explicit null like an absent key, which is what optional arguments need.
const Json* ArgumentReader::find_given(std::string_view key) const {
  const Json* value = find(key);
  return value == nullptr || value->is_null() ? nullptr : value;
}

// Uses find, so an explicit null is reported as a wrong type and not as a missing key.
ArgResult<std::string> ArgumentReader::text(std::string_view key) const {
  const Json* value = find(key);
  if (value == nullptr) return tl::unexpected(missing(key));
  if (!value->is_string()) return tl::unexpected(wrong_type(key, *value, "a string"));
  return value->get<std::string>();
}

// Absent or null succeeds with an empty optional; a value of another type is still an error.
ArgResult<std::optional<std::string>> ArgumentReader::optional_text(std::string_view key) const {
  const Json* value = find_given(key);
  if (value == nullptr) return std::optional<std::string>();
  if (!value->is_string()) return tl::unexpected(wrong_type(key, *value, "a string"));
  return std::optional<std::string>(value->get<std::string>());
}

Json ArgumentReader::invalid(std::string_view key, std::string_view reason) const {
  return Json(fmt::format("invalid args `{}` for command `{}`: {}", key, command_, reason));
}

// The command and key appear twice: for key `path` of command `open` the text is "invalid args
// `path` for command `open`: command open missing required key path".
Json ArgumentReader::missing(std::string_view key) const {
  return invalid(key, fmt::format("command {} missing required key {}", command_, key));
}

// For the number 5 the reason reads "invalid type: integer `5`, expected a string" with values, or
// "invalid type: number, expected a string" without.
Json ArgumentReader::wrong_type(std::string_view key, const Json& value,
                                std::string_view expected) const {
  return invalid(key, fmt::format("invalid type: {}, expected {}", describe(value), expected));
}

std::string ArgumentReader::describe(const Json& value) const {
  return found_ == Found::WithValue ? describe_with_value(value) : describe_kind(value);
}

}  // namespace qv
