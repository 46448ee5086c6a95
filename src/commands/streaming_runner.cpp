/*
 * Runs the importer and forwards its output to the page while it runs. run_streaming_companion
 * starts the child, writes the payload if there is one, then reads events to the end;
 * stream_event_values turns each piece of output into the JSON values that are sent on. The output
 * itself is not kept, and the final answer depends on the exit code and error text alone.
 */
#include "commands/streaming_runner.h"

#include "commands/chat_stream.h"
#include "commands/companion_runner.h"
#include "common/text.h"

namespace qv {

std::vector<Json> stream_event_values(std::string_view chunk) {
  const std::string text = decode_utf8_lossy(chunk);
  std::vector<Json> values;
  std::string_view rest = text;
  // Given the lines {}, a blank one, log and an unterminated [2], the result is {} and [2]: the
  // blank is skipped, log is not JSON, and the last line counts without an LF.
  while (!rest.empty()) {
    const auto lf = rest.find('\n');
    std::string_view line = rest.substr(0, lf);
    rest = lf == std::string_view::npos ? std::string_view{} : rest.substr(lf + 1);
    if (lf != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
    if (trim_white_space(line).empty()) continue;
    if (auto value = parse_single_json(line)) values.push_back(std::move(*value));
  }
  return values;
}

CommandResult<Json> run_streaming_companion(const App& app, std::vector<std::string> arguments,
                                            std::optional<std::string> payload,
                                            EventChannel& on_event, std::string_view default_text) {
  auto started = start_companion(app, "importer", std::move(arguments));
  if (!started) return tl::unexpected(started.error());
  std::unique_ptr<ChildProcess> child = std::move(started->child);
  std::unique_ptr<ProcessEvents> events = std::move(started->events);
  if (payload) {
    // The runner holds the child's events back meanwhile; none is read before the payload is in.
    auto written = write_chat_stdin(app, std::move(child), std::move(*payload));
    if (!written) return tl::unexpected(written.error());
    // Ownership went into write_chat_stdin and comes back here; the handle must be held through
    // the reading so that standard input stays open.
    child = std::move(*written);
  }

  const ChildEnd end = read_child_events(*events, [&on_event](std::string_view output) {
    for (const Json& value : stream_event_values(output)) on_event.send(value);
  });
  // Released, not stopped: a child still running goes on alone.
  events.reset();
  child.reset();
  if (end.exit_code == 0) return Json(nullptr);
  return tl::unexpected(stderr_error_value(end.error_text, default_text));
}

}  // namespace qv
