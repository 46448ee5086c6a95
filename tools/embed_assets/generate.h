#pragma once
// Writes the C++ source that defines an embedded asset set or the shell's injected scripts.

#include <cstdint>
#include <string>
#include <vector>

#include "tl/expected.hpp"

namespace qv::embed {

struct CompressedFile {
  std::string path;  // URL path, "/assets/index.js"
  std::vector<std::uint8_t> brotli;
};

struct AssetSetSource {
  std::vector<CompressedFile> files;
  std::vector<std::string> global_script_hashes;
  std::string entry_page;  // "/index.html"
  std::vector<std::string> entry_page_hashes;
};

// Defines qv::embedded_front_end(). Fails when no perfect-hash index can be built.
tl::expected<std::string, std::string> asset_set_cpp(const AssetSetSource& source);

// Defines qv::injected_script_sources(), the scripts' texts in the given order.
std::string injected_scripts_cpp(const std::vector<std::string>& scripts);

// A C++ string literal (split into pieces) holding exactly these bytes.
std::string cpp_string_literal(std::string_view bytes);

}  // namespace qv::embed
