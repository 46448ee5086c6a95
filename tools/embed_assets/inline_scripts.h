#pragma once
// Finds the inline scripts of an HTML page, whose hashes the content security policy must name.

#include <string>
#include <string_view>
#include <vector>

namespace qv::embed {

// The text of every script element without a src attribute, exactly as written between its tags
// (the bytes the browser hashes). Comments are skipped.
std::vector<std::string> inline_scripts(std::string_view html);

// "'sha256-<base64>'", the policy source that admits a script with this text.
std::string csp_sha256_source(std::string_view script);

}  // namespace qv::embed
