#pragma once
// chat_folder_scan and chat_folder_read: preview and read a local folder as assistant chat
// context. Neither keeps anything between calls nor takes a busy flag.

#include <fmt/format.h>

#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <tl/expected.hpp>
#include <type_traits>

#include "dispatch/error_value.h"
#include "folder_context/collect_folder_context.h"
#include "platform/task_runtime.h"

namespace qv {

class Dispatcher;

// The defaults are also the highest values the page may ask for.
inline constexpr FolderLimits DEFAULT_FOLDER_LIMITS{50, 200'000, 100'000};

inline constexpr char FOLDER_INTERRUPTED_TEXT[] = "A leitura da pasta foi interrompida: {}";

// The chosen folder's canonical path, or the Portuguese sentence that refuses it.
tl::expected<std::filesystem::path, std::string> check_context_folder(std::string_view path);

// Absent: the default; 0: 1; otherwise no more than the default.
FolderLimits folder_read_limits(std::optional<std::uint64_t> max_files,
                                std::optional<std::uint64_t> max_total_characters,
                                std::optional<std::uint64_t> max_file_characters);

// The blocking-pool bodies. The scan reads everything a read would and drops the text.
FolderContextSummary scan_folder_task(const std::filesystem::path& root);
FolderContextResult read_folder_task(const std::filesystem::path& root, FolderLimits limits);

// Runs work on the blocking pool and waits for it; a task that ends abnormally or is dropped
// answers the interrupted text with the failure's description.
template <typename F>
CommandResult<std::invoke_result_t<std::decay_t<F>>> run_folder_task(TaskRuntime& tasks, F&& work) {
  auto done = tasks.spawn_blocking(std::forward<F>(work));
  try {
    return done.get();
  } catch (const std::exception& failure) {
    return command_error(fmt::format(FOLDER_INTERRUPTED_TEXT, failure.what()));
  } catch (...) {
    return command_error(fmt::format(FOLDER_INTERRUPTED_TEXT, "unknown exception"));
  }
}

CommandResult<FolderContextSummary> chat_folder_scan(TaskRuntime& tasks, std::string_view path);
CommandResult<FolderContextResult> chat_folder_read(
    TaskRuntime& tasks, std::string_view path, std::optional<std::uint64_t> max_files,
    std::optional<std::uint64_t> max_total_characters,
    std::optional<std::uint64_t> max_file_characters);

// Compact JSON with the keys in the records' declared order.
OrderedJson folder_summary_record(const FolderContextSummary& summary);
OrderedJson folder_read_result_record(const FolderContextResult& result);
std::string folder_summary_to_json(const FolderContextSummary& summary);
std::string folder_read_result_to_json(const FolderContextResult& result);

void connect_chat_folder_commands(Dispatcher& dispatcher);

}  // namespace qv
