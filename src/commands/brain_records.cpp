#include "commands/brain_records.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace qv {

namespace {

constexpr std::array<std::string_view, 9> kProfileKeys = {
    "installationId", "consultancyId",   "profileId",       "userId", "username",
    "displayName",    "consultancyName", "consultancySlug", "channel"};
constexpr std::array<std::string_view, 6> kStatusKeys = {
    "installed", "root", "currentVersion", "availableVersion", "updateAvailable", "profile"};
constexpr std::array<std::string_view, 7> kOperationKeys = {
    "command",         "root",           "coreVersion", "installedFiles",
    "backupDirectory", "alreadyCurrent", "profile"};

// A parsed value as the records need it. Objects keep every member, a repeated name included, so
// a repeated record key can be refused while a repeated unknown member is only skipped.
struct Node {
  enum class Kind { Null, Boolean, Unsigned, Integer, Float, String, Object, Array };
  Kind kind = Kind::Null;
  bool boolean = false;
  std::uint64_t number = 0;
  std::string text;
  std::vector<std::string> names;  // objects: one per member, beside its value
  std::vector<Node> values;        // members of an object, elements of an array

  static Node of(Kind kind) {
    Node node;
    node.kind = kind;
    return node;
  }
};

// Records sit at the top and one level down (the profile), and every field of the profile is a
// scalar, so containers deeper than that never need their contents: they are kept as empty
// shells, which bounds what a companion's output can make us hold.
constexpr std::size_t kKeptDepth = 2;

class TreeBuilder : public nlohmann::json_sax<Json> {
 public:
  Node take_root() { return std::move(root_); }

  bool null() override { return put(Node{}); }
  bool boolean(bool value) override {
    Node node = Node::of(Node::Kind::Boolean);
    node.boolean = value;
    return put(std::move(node));
  }
  // Non-negative integers arrive here; negative ones (-0 included) as number_integer.
  bool number_unsigned(number_unsigned_t value) override {
    Node node = Node::of(Node::Kind::Unsigned);
    node.number = value;
    return put(std::move(node));
  }
  bool number_integer(number_integer_t) override { return put(Node::of(Node::Kind::Integer)); }
  bool number_float(number_float_t, const string_t&) override {
    return put(Node::of(Node::Kind::Float));
  }
  bool string(string_t& value) override {
    Node node = Node::of(Node::Kind::String);
    node.text = std::move(value);
    return put(std::move(node));
  }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override { return open(Node::Kind::Object); }
  bool key(string_t& name) override {
    if (depth_ == open_.size()) pending_key_ = std::move(name);
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(Node::Kind::Array); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
    return false;
  }

 private:
  // Where the next value goes; none inside a container whose contents are not kept.
  Node* slot() {
    if (depth_ == 0) return &root_;
    if (depth_ > open_.size()) return nullptr;
    Node* parent = open_.back();
    if (parent->kind == Node::Kind::Object) parent->names.push_back(std::move(pending_key_));
    // Only the last child of a container can be open, so the pointers on the stack stay valid.
    return &parent->values.emplace_back();
  }
  bool put(Node node) {
    if (Node* target = slot()) *target = std::move(node);
    return true;
  }
  bool open(Node::Kind kind) {
    Node* target = slot();
    if (target != nullptr) {
      target->kind = kind;
      if (depth_ < kKeptDepth) open_.push_back(target);
    }
    ++depth_;
    return true;
  }
  bool close() {
    --depth_;
    if (depth_ < open_.size()) open_.pop_back();
    return true;
  }

  Node root_;
  std::vector<Node*> open_;  // the kept containers being filled, innermost last
  std::size_t depth_ = 0;    // containers open, kept or not
  std::string pending_key_;
};

std::optional<Node> parse_document(std::string_view output) {
  // The parser would skip a byte-order mark; the companion's output must not have one. It would
  // also take a NUL byte for the end of the input, and no JSON text holds one.
  if (output.starts_with("\xEF\xBB\xBF") || output.find('\0') != std::string_view::npos)
    return std::nullopt;
  TreeBuilder builder;
  try {
    if (!Json::sax_parse(output.begin(), output.end(), &builder, Json::input_format_t::json,
                         /*strict=*/true))
      return std::nullopt;
  } catch (const Json::exception&) {
    return std::nullopt;
  }
  return builder.take_root();
}

// A record's fields by position in declared order; a null pointer where the object form left a
// key out. Nullopt: not a record, a key given twice, or an array of the wrong length.
std::optional<std::vector<const Node*>> record_fields(const Node& node,
                                                      std::span<const std::string_view> keys) {
  std::vector<const Node*> fields(keys.size(), nullptr);
  if (node.kind == Node::Kind::Array) {
    if (node.values.size() != keys.size()) return std::nullopt;
    for (std::size_t i = 0; i < keys.size(); ++i) fields[i] = &node.values[i];
    return fields;
  }
  if (node.kind != Node::Kind::Object) return std::nullopt;
  for (std::size_t i = 0; i < node.names.size(); ++i) {
    auto key = std::find(keys.begin(), keys.end(), node.names[i]);
    if (key == keys.end()) continue;  // not a key of the record: skipped
    const Node*& field = fields[static_cast<std::size_t>(key - keys.begin())];
    if (field != nullptr) return std::nullopt;
    field = &node.values[i];
  }
  return fields;
}

// Reads fields by their exact types; the first mismatch marks the whole record failed.
class FieldReader {
 public:
  bool failed() const { return failed_; }

  std::string text(const Node* node) {
    if (node == nullptr || node->kind != Node::Kind::String) return fail(std::string());
    return node->text;
  }
  std::optional<std::string> optional_text(const Node* node) {
    if (is_absent(node)) return std::nullopt;
    return text(node);
  }
  bool boolean(const Node* node) {
    if (node == nullptr || node->kind != Node::Kind::Boolean) return fail(false);
    return node->boolean;
  }
  std::optional<bool> optional_boolean(const Node* node) {
    if (is_absent(node)) return std::nullopt;
    return boolean(node);
  }
  std::uint64_t unsigned_integer(const Node* node) {
    if (node == nullptr || node->kind != Node::Kind::Unsigned) return fail(std::uint64_t{0});
    return node->number;
  }
  BrainProfile profile(const Node* node) {
    auto fields = node == nullptr ? std::nullopt : record_fields(*node, kProfileKeys);
    if (!fields) return fail(BrainProfile{});
    const auto& f = *fields;
    return BrainProfile{text(f[0]), text(f[1]), text(f[2]), text(f[3]), text(f[4]),
                        text(f[5]), text(f[6]), text(f[7]), text(f[8])};
  }
  std::optional<BrainProfile> optional_profile(const Node* node) {
    if (is_absent(node)) return std::nullopt;
    return profile(node);
  }

 private:
  static bool is_absent(const Node* node) {
    return node == nullptr || node->kind == Node::Kind::Null;
  }
  template <typename T>
  T fail(T value) {
    failed_ = true;
    return value;
  }
  bool failed_ = false;
};

OrderedJson text_or_null(const std::optional<std::string>& value) {
  return value ? OrderedJson(*value) : OrderedJson(nullptr);
}

OrderedJson boolean_or_null(const std::optional<bool>& value) {
  return value ? OrderedJson(*value) : OrderedJson(nullptr);
}

}  // namespace

std::optional<BrainStatus> parse_brain_status(std::string_view output) {
  auto document = parse_document(output);
  if (!document) return std::nullopt;
  auto fields = record_fields(*document, kStatusKeys);
  if (!fields) return std::nullopt;
  const auto& f = *fields;
  FieldReader read;
  BrainStatus status{read.boolean(f[0]),          read.text(f[1]),
                     read.optional_text(f[2]),    read.optional_text(f[3]),
                     read.optional_boolean(f[4]), read.optional_profile(f[5])};
  if (read.failed()) return std::nullopt;
  return status;
}

std::optional<BrainOperationResult> parse_brain_operation_result(std::string_view output) {
  auto document = parse_document(output);
  if (!document) return std::nullopt;
  auto fields = record_fields(*document, kOperationKeys);
  if (!fields) return std::nullopt;
  const auto& f = *fields;
  FieldReader read;
  BrainOperationResult result{read.text(f[0]),          read.text(f[1]),
                              read.text(f[2]),          read.unsigned_integer(f[3]),
                              read.optional_text(f[4]), read.optional_boolean(f[5]),
                              read.profile(f[6])};
  if (read.failed()) return std::nullopt;
  return result;
}

OrderedJson serialize_brain_profile(const BrainProfile& profile) {
  OrderedJson json = OrderedJson::object();
  json["installationId"] = profile.installation_id;
  json["consultancyId"] = profile.consultancy_id;
  json["profileId"] = profile.profile_id;
  json["userId"] = profile.user_id;
  json["username"] = profile.username;
  json["displayName"] = profile.display_name;
  json["consultancyName"] = profile.consultancy_name;
  json["consultancySlug"] = profile.consultancy_slug;
  json["channel"] = profile.channel;
  return json;
}

OrderedJson brain_status_to_json(const BrainStatus& status) {
  OrderedJson json = OrderedJson::object();
  json["installed"] = status.installed;
  json["root"] = status.root;
  json["currentVersion"] = text_or_null(status.current_version);
  json["availableVersion"] = text_or_null(status.available_version);
  json["updateAvailable"] = boolean_or_null(status.update_available);
  json["profile"] =
      status.profile ? serialize_brain_profile(*status.profile) : OrderedJson(nullptr);
  return json;
}

OrderedJson brain_operation_result_to_json(const BrainOperationResult& result) {
  OrderedJson json = OrderedJson::object();
  json["command"] = result.command;
  json["root"] = result.root;
  json["coreVersion"] = result.core_version;
  json["installedFiles"] = result.installed_files;
  json["backupDirectory"] = text_or_null(result.backup_directory);
  json["alreadyCurrent"] = boolean_or_null(result.already_current);
  json["profile"] = serialize_brain_profile(result.profile);
  return json;
}

}  // namespace qv
