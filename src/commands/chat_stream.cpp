/*
 * Validates one chat message, encodes it as a line of JSON and hands it to the streaming runner
 * together with the companion's arguments. The handler gathers the page's fields into a request,
 * and desktop_chat_stream checks them in turn, so the first failure answers and the companion is
 * not asked to run. Mode and effort travel as arguments, while the message and the optional folder
 * text go in the payload.
 */
#include "commands/chat_stream.h"

#include <fmt/format.h>

#include <exception>

#include "commands/streaming_runner.h"
#include "common/text.h"
#include "dispatch/dispatcher.h"
#include "platform/task_runtime.h"

namespace qv {

tl::expected<std::string, std::string> check_stream_mode(std::string_view text) {
  const std::string_view mode = trim_white_space(text);
  if (mode != "pro" && mode != "speed")
    return tl::unexpected(std::string("Modo de streaming não permitido."));
  return std::string(mode);
}

tl::expected<std::string, std::string> check_effort(std::string_view text) {
  const std::string_view effort = trim_white_space(text);
  if (effort != "low" && effort != "medium" && effort != "high")
    return tl::unexpected(std::string("Nível de esforço inválido."));
  return std::string(effort);
}

tl::expected<std::string, std::string> build_chat_payload(
    std::string_view message, const std::optional<std::string>& folder_context) {
  // JSON escapes line breaks inside strings, so a message of several lines still fits the single
  // line the companion reads. Without a folder text, the message Oi becomes "Oi", quotes included.
  const Json message_text = std::string(message);
  if (!folder_context) return write_json(message_text);
  // An absent folder text is normal and was handled above; one that is present but blank is
  // refused.
  if (trim_white_space(*folder_context).empty())
    return tl::unexpected(std::string("O contexto de pasta chegou vazio."));
  // A character outside the basic plane counts as two units. Exactly 200000 units pass and 200001
  // are refused, with 200 shown in the sentence.
  if (utf16_length(*folder_context) > CHAT_CONTEXT_LIMIT)
    return tl::unexpected(fmt::format("O contexto de pasta passou do teto de {} mil caracteres.",
                                      CHAT_CONTEXT_LIMIT / 1000));
  // Declared member order, folder text first.
  return fmt::format("{{\"folderContext\":{},\"message\":{}}}", write_json(Json(*folder_context)),
                     write_json(message_text));
}

CommandResult<std::unique_ptr<ChildProcess>> write_chat_stdin(const App& app,
                                                              std::unique_ptr<ChildProcess> child,
                                                              std::string payload) {
  using Written = tl::expected<std::unique_ptr<ChildProcess>, std::string>;
  // Up to 200,000 units of folder text: written from the blocking pool, never from a task worker.
  auto job = app.tasks->spawn_blocking(
      [child = std::move(child), line = std::move(payload) + "\n"]() mutable -> Written {
        // A local owner ends with this call; left in the capture, the child would live as long as
        // the task object does.
        std::unique_ptr<ChildProcess> owned = std::move(child);
        auto wrote = owned->write(line);
        if (!wrote) return tl::unexpected(wrote.error());  // `owned` goes: its input closes
        return owned;
      });
  try {
    // get() waits for the write and rethrows what the task threw, whereas a write that merely
    // failed comes back as the error value below.
    auto written = job.get();
    if (!written) return command_error(written.error());
    return std::move(*written);
  } catch (const std::exception& failure) {
    return command_error(fmt::format("O envio ao agente foi interrompido: {}", failure.what()));
  }
}

CommandResult<Json> desktop_chat_stream(const App& app, const ChatStreamRequest& request,
                                        EventChannel& on_event) {
  auto mode = check_stream_mode(request.mode);
  if (!mode) return command_error(mode.error());
  auto effort = check_effort(request.effort);
  if (!effort) return command_error(effort.error());
  // Trimming serves this test only; the payload carries the message with its white space intact.
  if (trim_white_space(request.message).empty()) return command_error("Mensagem vazia.");
  auto payload = build_chat_payload(request.message, request.folder_context);
  if (!payload) return command_error(payload.error());

  return run_streaming_companion(app,
                                 {"chat-stream", "--thread", request.thread_id, "--request",
                                  request.request_id, "--mode", *mode, "--effort", *effort},
                                 std::move(*payload), on_event,
                                 "O agente do Chat Quorvane não concluiu.");
}

void connect_chat_stream_commands(Dispatcher& dispatcher) {
  dispatcher.connect("desktop_chat_stream", [](App& app, const CommandArgs& args) {
    // Fields are filled by position, and the first five are all strings, so a swapped pair would
    // still compile. Keep this order equal to the struct's.
    const ChatStreamRequest request{args.text("threadId"), args.text("requestId"),
                                    args.text("message"),  args.text("mode"),
                                    args.text("effort"),   args.optional_text("folderContext")};
    return desktop_chat_stream(app, request, *args.channel("onEvent"));
  });
}

}  // namespace qv
