#pragma once
// Reads the arguments of one call by key, and words what is wrong with them as the page has
// always been answered: "invalid args `KEY` for command `NAME`: REASON". The dispatcher reads the
// program's commands with it, the shell its facilities. A value of the wrong type is described
// with the value itself for the program's commands ("integer `1`") and by its kind alone for the
// facilities ("number"); each keeps its own wording.

#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>

#include "common/json.h"

namespace qv {

// The error is the JSON string the page receives.
template <typename T>
using ArgResult = tl::expected<T, Json>;

class ArgumentReader {
 public:
  enum class Found { WithValue, KindOnly };

  // Arguments that are not an object hold no keys.
  ArgumentReader(std::string_view command, const Json& args, Found found);

  // The value under the key; null when the key is absent.
  const Json* find(std::string_view key) const;
  // The value under the key; null when the key is absent or holds null.
  const Json* find_given(std::string_view key) const;

  ArgResult<std::string> text(std::string_view key) const;
  ArgResult<std::optional<std::string>> optional_text(std::string_view key) const;

  Json invalid(std::string_view key, std::string_view reason) const;
  Json missing(std::string_view key) const;
  Json wrong_type(std::string_view key, const Json& value, std::string_view expected) const;
  // The found side of a type mismatch, in this reader's wording.
  std::string describe(const Json& value) const;

 private:
  std::string_view command_;
  const Json* args_;
  Found found_;
};

}  // namespace qv
