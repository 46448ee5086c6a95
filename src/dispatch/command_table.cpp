/*
 * Holds the table that describes the program's commands and the typed getters through which a
 * command body reads its arguments. The table drives the reading: the dispatcher looks a command
 * up by name, checks the page's arguments against its ArgSpec list and fills a CommandArgs, which
 * the body then queries by the same keys. A getter has to match the kind the table gives its key,
 * because the getters do no checking of their own.
 */
#include "dispatch/command_table.h"

#include <algorithm>

namespace qv {

const std::vector<CommandSpec>& command_specs() {
  using K = ArgKind;
  // Built on first use and never changed afterwards, so pointers to its elements stay valid; the
  // dispatcher keeps such pointers.
  static const std::vector<CommandSpec> command_list = {
      {"desktop_login",
       {{"server", K::Text}, {"workspace", K::Text}, {"username", K::Text}, {"password", K::Text}}},
      {"desktop_status", {}},
      {"desktop_api", {{"method", K::Text}, {"path", K::Text}, {"body", K::OptionalJson}}},
      {"desktop_logout", {}},
      {"desktop_chat_stream",
       {{"threadId", K::Text},
        {"requestId", K::Text},
        {"message", K::Text},
        {"mode", K::Text},
        {"effort", K::Text},
        {"folderContext", K::OptionalText},
        {"onEvent", K::EventChannel}}},
      {"import_references",
       {{"inputPath", K::Text},
        {"outputPath", K::Text},
        {"accountSelector", K::Text},
        {"onEvent", K::EventChannel}}},
      {"open_external_url", {{"url", K::Text}}},
      {"brain_status", {{"brainPath", K::Text}}},
      {"provision_brain",
       {{"server", K::Text},
        {"credential", K::AnyJson},
        {"brainPath", K::Text},
        {"deviceName", K::Text}}},
      {"update_brain", {{"brainPath", K::Text}}},
      {"desktop_totp_verify", {{"server", K::Text}, {"code", K::Text}, {"sessionToken", K::Text}}},
      {"open_local_folder", {{"path", K::Text}}},
      {"companion_status", {}},
      {"ensure_companion", {{"key", K::Text}, {"onEvent", K::OptionalEventChannel}}},
      {"chat_folder_scan", {{"path", K::Text}}},
      {"chat_folder_read",
       {{"path", K::Text},
        {"maxFiles", K::OptionalUnsigned},
        {"maxTotalCharacters", K::OptionalUnsigned},
        {"maxFileCharacters", K::OptionalUnsigned}}},
      {"prepare_brain_directory", {{"basePath", K::OptionalText}}, /*synchronous=*/true},
  };
  return command_list;
}

const CommandSpec* find_command_spec(std::string_view name) {
  const auto& command_list = command_specs();
  auto it = std::find_if(command_list.begin(), command_list.end(),
                         [&](const CommandSpec& command) { return command.name == name; });
  return it == command_list.end() ? nullptr : &*it;
}

// For Text keys only: at() throws when the key is absent. The reference points into this object
// and lives no longer than it.
const std::string& CommandArgs::text(std::string_view key) const {
  return values_.at(std::string(key)).get_ref<const std::string&>();
}

std::optional<std::string> CommandArgs::optional_text(std::string_view key) const {
  auto it = values_.find(std::string(key));
  if (it == values_.end()) return std::nullopt;
  return it->get<std::string>();
}

const Json& CommandArgs::json(std::string_view key) const {
  // Static, so that a reference can be returned for an absent key.
  static const Json null_value;
  auto it = values_.find(std::string(key));
  return it == values_.end() ? null_value : *it;
}

// An absent key and a page null both give nullopt, since the reader stores neither for
// OptionalJson.
std::optional<Json> CommandArgs::optional_json(std::string_view key) const {
  auto it = values_.find(std::string(key));
  if (it == values_.end()) return std::nullopt;
  return *it;
}

std::optional<std::uint64_t> CommandArgs::optional_unsigned(std::string_view key) const {
  auto it = values_.find(std::string(key));
  if (it == values_.end()) return std::nullopt;
  // The reader has already refused negative numbers and fractions, so this conversion cannot wrap.
  return it->get<std::uint64_t>();
}

std::shared_ptr<EventChannel> CommandArgs::channel(std::string_view key) const {
  for (const auto& [name, channel] : channels_)
    if (name == key) return channel;
  // Reached for an optional channel the page did not give; the body must test for null before
  // sending.
  return nullptr;
}

}  // namespace qv
