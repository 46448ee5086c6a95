/*
 * Checks a folder path sent by the page, collects the folder's text on the blocking pool and turns
 * the outcome into JSON records. Both commands follow one route: check_context_folder on the
 * calling thread, then run_folder_task around a body that calls collect_folder_context, then a
 * record builder in the dispatcher handler. They differ in the limits applied and in whether the
 * text is kept. No state passes between them, so a read checks the path and collects again even
 * right after a scan.
 */
#include "commands/chat_folder_commands.h"

#include <sys/stat.h>

#include <algorithm>

#include "common/json.h"
#include "common/text.h"
#include "dispatch/dispatcher.h"
#include "folder_context/canonical_path.h"

namespace qv {

tl::expected<std::filesystem::path, std::string> check_context_folder(std::string_view path) {
  auto refuse = [](const char* text) { return tl::unexpected(std::string(text)); };
  const std::string_view trimmed = trim_white_space(path);
  if (trimmed.empty()) return refuse("Escolha uma pasta para incluir no contexto.");
  // The emptiness test above must stay first, because front() on an empty view is undefined.
  // Relative forms such as "docs" or "~/docs" are refused here, before the file system is touched.
  if (trimmed.front() != '/') return refuse("Escolha uma pasta pelo caminho completo.");
  const auto canonical = canonical_path(std::filesystem::path(std::string(trimmed)));
  struct stat info;
  // The canonical path is tested before it is dereferenced, and stat then fills info for the
  // directory test below. A path that cannot be resolved and one that cannot be examined get the
  // same answer.
  if (!canonical || ::stat(canonical->c_str(), &info) != 0)
    return refuse("A pasta escolhida não existe ou não pode ser acessada.");
  if (!S_ISDIR(info.st_mode)) return refuse("O caminho escolhido não é uma pasta.");
  return *canonical;
}

FolderLimits folder_read_limits(std::optional<std::uint64_t> max_files,
                                std::optional<std::uint64_t> max_total_characters,
                                std::optional<std::uint64_t> max_file_characters) {
  // With a ceiling of 50 files, a request for 80 gives 50, 0 gives 1 and 20 stays 20. Each ceiling
  // must be at least 1, since std::clamp is undefined when the low bound exceeds the high one.
  auto clamp = [](std::optional<std::uint64_t> asked, std::uint64_t ceiling) -> std::uint64_t {
    if (!asked) return ceiling;
    return std::clamp<std::uint64_t>(*asked, 1, ceiling);
  };
  return FolderLimits{clamp(max_files, DEFAULT_FOLDER_LIMITS.max_files),
                      clamp(max_total_characters, DEFAULT_FOLDER_LIMITS.max_total_characters),
                      clamp(max_file_characters, DEFAULT_FOLDER_LIMITS.max_file_characters)};
}

// Works with the default limits, so a read that asks for lower ones can include less than this
// preview counted.
FolderContextSummary scan_folder_task(const std::filesystem::path& root) {
  return collect_folder_context(root, DEFAULT_FOLDER_LIMITS).summary;
}

FolderContextResult read_folder_task(const std::filesystem::path& root, FolderLimits limits) {
  return collect_folder_context(root, limits);
}

CommandResult<FolderContextSummary> chat_folder_scan(TaskRuntime& tasks, std::string_view path) {
  auto root = check_context_folder(path);
  if (!root) return command_error(root.error());
  // The path is moved into the closure, so the task owns what it reads and does not depend on this
  // function's locals.
  return run_folder_task(tasks, [root = std::move(*root)] { return scan_folder_task(root); });
}

CommandResult<FolderContextResult> chat_folder_read(
    TaskRuntime& tasks, std::string_view path, std::optional<std::uint64_t> max_files,
    std::optional<std::uint64_t> max_total_characters,
    std::optional<std::uint64_t> max_file_characters) {
  auto root = check_context_folder(path);
  if (!root) return command_error(root.error());
  const FolderLimits limits =
      folder_read_limits(max_files, max_total_characters, max_file_characters);
  return run_folder_task(
      tasks, [root = std::move(*root), limits] { return read_folder_task(root, limits); });
}

OrderedJson folder_summary_record(const FolderContextSummary& summary) {
  OrderedJson skipped = OrderedJson::array();
  for (const FolderContextSkip& skip : summary.skipped) {
    // Each inner pair starts with a string, which makes the JSON library build an object here and
    // not an array of arrays.
    skipped.push_back(OrderedJson{{"reason", std::string(skip_reason_code(skip.reason))},
                                  {"label", std::string(skip_reason_label(skip.reason))},
                                  {"count", skip.count}});
  }
  // OrderedJson keeps insertion order, so reordering these entries changes the text the page
  // receives.
  return OrderedJson{{"includedFiles", summary.included_files},
                     {"includedCharacters", summary.included_characters},
                     {"truncatedFiles", summary.truncated_files},
                     {"skippedTotal", summary.skipped_total},
                     {"skipped", std::move(skipped)},
                     {"limitFiles", summary.limits.max_files},
                     {"limitTotalCharacters", summary.limits.max_total_characters},
                     {"limitFileCharacters", summary.limits.max_file_characters}};
}

OrderedJson folder_read_result_record(const FolderContextResult& result) {
  return OrderedJson{{"text", result.text}, {"preview", folder_summary_record(result.summary)}};
}

std::string folder_summary_to_json(const FolderContextSummary& summary) {
  return write_json(folder_summary_record(summary));
}

std::string folder_read_result_to_json(const FolderContextResult& result) {
  return write_json(folder_read_result_record(result));
}

void connect_chat_folder_commands(Dispatcher& dispatcher) {
  dispatcher.connect("chat_folder_scan",
                     [](App& app, const CommandArgs& args) -> CommandResult<WireJson> {
                       // map runs on success only; a refused path or an interrupted task passes
                       // through as the command's error.
                       return chat_folder_scan(*app.tasks, args.text("path"))
                           .map([](const FolderContextSummary& summary) {
                             return WireJson::record(folder_summary_record(summary));
                           });
                     });
  dispatcher.connect(
      "chat_folder_read", [](App& app, const CommandArgs& args) -> CommandResult<WireJson> {
        return chat_folder_read(*app.tasks, args.text("path"), args.optional_unsigned("maxFiles"),
                                args.optional_unsigned("maxTotalCharacters"),
                                args.optional_unsigned("maxFileCharacters"))
            .map([](const auto& result) {
              return WireJson::record(folder_read_result_record(result));
            });
      });
}

}  // namespace qv
