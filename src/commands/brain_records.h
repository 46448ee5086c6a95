#pragma once
// What the brain companion prints, read strictly, and the copies the page receives. An output
// that does not fit its record never reaches the page.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/json.h"

namespace qv {

// Whom an installed Brain belongs to.
struct BrainProfile {
  std::string installation_id;
  std::string consultancy_id;
  std::string profile_id;
  std::string user_id;
  std::string username;
  std::string display_name;
  std::string consultancy_name;
  std::string consultancy_slug;
  std::string channel;

  bool operator==(const BrainProfile&) const = default;
};

// The answer of "brain status".
struct BrainStatus {
  bool installed = false;
  std::string root;
  std::optional<std::string> current_version;
  std::optional<std::string> available_version;
  std::optional<bool> update_available;  // absent stays absent: never read as false
  std::optional<BrainProfile> profile;

  bool operator==(const BrainStatus&) const = default;
};

// The answer of "brain provision" and "brain update".
struct BrainOperationResult {
  std::string command;
  std::string root;
  std::string core_version;
  std::uint64_t installed_files = 0;
  std::optional<std::string> backup_directory;
  std::optional<bool> already_current;
  BrainProfile profile;

  bool operator==(const BrainOperationResult&) const = default;
};

// The whole standard output of a successful run: one JSON document, white space around it and
// nothing else. A record is an object (exact keys, each at most once, other members skipped) or
// an array of all its fields in order. Nullopt is a rejection; callers answer their own text.
std::optional<BrainStatus> parse_brain_status(std::string_view output);
std::optional<BrainOperationResult> parse_brain_operation_result(std::string_view output);

// Every key in declared order, null for an absent value.
OrderedJson serialize_brain_profile(const BrainProfile& profile);
OrderedJson brain_status_to_json(const BrainStatus& status);
OrderedJson brain_operation_result_to_json(const BrainOperationResult& result);

}  // namespace qv
