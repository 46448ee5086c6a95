#pragma once
// One message of the assistant chat, sent through the importer companion, whose answer reaches
// the page as events while it is produced.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>

#include "common/json.h"
#include "dispatch/app.h"
#include "dispatch/error_value.h"
#include "dispatch/event_channel.h"
#include "platform/process_runner.h"

namespace qv {

class Dispatcher;

// The largest folder text, in UTF-16 code units of the untrimmed text.
inline constexpr std::size_t CHAT_CONTEXT_LIMIT = 200000;

struct ChatStreamRequest {
  std::string thread_id;   // passed as it came
  std::string request_id;  // passed as it came
  std::string message;
  std::string mode;
  std::string effort;
  std::optional<std::string> folder_context;
};

// Trimmed: "pro" or "speed".
tl::expected<std::string, std::string> check_stream_mode(std::string_view text);
// Trimmed: "low", "medium" or "high".
tl::expected<std::string, std::string> check_effort(std::string_view text);

// The single line the companion reads: the message as a JSON string, or, with a folder text, the
// object {"folderContext":...,"message":...}. Texts are taken whole, untrimmed.
tl::expected<std::string, std::string> build_chat_payload(
    std::string_view message, const std::optional<std::string>& folder_context);

// Writes payload + LF in one write on the blocking pool and gives the child back. On failure the
// child is released at once, which closes its standard input; it is not stopped.
CommandResult<std::unique_ptr<ChildProcess>> write_chat_stdin(const App& app,
                                                              std::unique_ptr<ChildProcess> child,
                                                              std::string payload);

CommandResult<Json> desktop_chat_stream(const App& app, const ChatStreamRequest& request,
                                        EventChannel& on_event);

void connect_chat_stream_commands(Dispatcher& dispatcher);

}  // namespace qv
