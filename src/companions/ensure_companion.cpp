/*
 * Makes sure one companion is installed, downloading it only when no verified executable is found.
 * The payload goes to a partial file, is verified and unpacked into a second file, and that file
 * is renamed over the final one, so the final name never shows a half-written executable. A guard
 * on the key spans the second lookup and everything after it, and the ready event is sent on each
 * successful way out.
 */
#include "companions/ensure_companion.h"

#include <fmt/format.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <system_error>

#include "companions/companion_manager.h"
#include "companions/companion_texts.h"
#include "companions/download.h"
#include "companions/download_guard.h"
#include "companions/locate.h"
#include "companions/payload_error.h"
#include "companions/verify_and_unpack.h"
#include "companions/write_failure.h"
#include "platform/task_runtime.h"

namespace qv {

namespace fs = std::filesystem;

namespace {

void remove_ignoring_errors(const fs::path& path) {
  std::error_code ignored;
  fs::remove(path, ignored);
}

// The stand-ins for the sharing violation and access denied of a file in use.
bool is_in_use(int error) {
  return error == ETXTBSY || error == EBUSY || error == EACCES || error == EPERM;
}

PayloadOutcome verify_on_blocking_pool(const App& app, const fs::path& partial,
                                       const fs::path& new_file, const CompanionEntry& entry) {
  // The task captures copies, so it does not depend on the caller's references.
  auto work = [partial, new_file, payload_sha256 = entry.payload_sha256, sha256 = entry.sha256,
               bytes = entry.bytes] {
    return verify_and_unpack_payload(partial, new_file, payload_sha256, sha256, bytes);
  };
  try {
    if (app.tasks == nullptr) return work();
    // Waits for the result, so the caller is blocked for the whole verification. An exception that
    // surfaces here becomes an ordinary failure outcome.
    return app.tasks->spawn_blocking(std::move(work)).get();
  } catch (const std::exception&) {
    return PayloadOutcome::io_failure(make_error_code(PayloadError::verification_interrupted));
  }
}

}  // namespace

CommandResult<void> ensure_companion(const App& app, std::string_view key,
                                     std::shared_ptr<EventChannel> channel) {
  if (app.companions == nullptr) return command_error(INCOMPLETE_INSTALLATION_TEXT);
  CompanionManager& manager = *app.companions;
  ProgressEvents events(std::move(channel), std::string(key));

  auto found_entry = manager.find_companion_entry(key);
  if (!found_entry) return tl::unexpected(found_entry.error());
  const CompanionEntry& entry = **found_entry;

  // There are two layers: an error ends the command, while an empty success means the companion
  // has to be downloaded.
  auto found = resolve_companion(app, key);
  if (!found) return tl::unexpected(found.error());
  if (*found) {
    events.ready();
    return {};
  }

  // Held until the function returns, so a second call for the same key meets the already-running
  // error instead of writing to the same files.
  auto guard = begin_download(manager.downloads(), key);
  if (!guard) return tl::unexpected(guard.error());

  // A download that ended meanwhile may have installed it.
  found = resolve_companion(app, key);
  if (!found) return tl::unexpected(found.error());
  if (*found) {
    events.ready();
    return {};
  }

  auto folder = companions_dir(app);
  if (!folder) return tl::unexpected(folder.error());
  // Existing folders are no error. The message for a failure gets the sum of both sizes, because
  // payload and unpacked executable lie side by side until the rename: 3 MB and 8 MB count as 11
  // MB.
  std::error_code created;
  fs::create_directories(*folder, created);
  if (created)
    return tl::unexpected(
        write_failure_message(created, entry.label, entry.bytes + entry.payload_bytes));

  // All three files share one folder, which lets the rename below replace the final file in a
  // single step.
  const fs::path partial = *folder / (entry.payload + ".parcial");
  const fs::path new_file = *folder / (entry.exe + ".novo");
  const fs::path final_file = *folder / entry.exe;
  // Leftovers of an attempt that was interrupted or abandoned.
  remove_ignoring_errors(partial);
  remove_ignoring_errors(new_file);

  auto manifest = manager.get_companion_manifest();
  if (!manifest) return tl::unexpected(manifest.error());
  // The parts are joined as they are, so any separator has to come from the manifest.
  const std::string url = (*manifest)->base_url + entry.payload;

  HttpGetOptions options;
  options.extra_ca_file = manager.downloads().extra_ca_file;
  auto downloaded = download_payload(entry, url, partial, options, events);
  // No cleanup is needed here: download_payload deletes its own partial file, and the unpacked
  // file does not exist yet.
  if (!downloaded) return tl::unexpected(downloaded.error());

  events.verifying();
  const PayloadOutcome outcome = verify_on_blocking_pool(app, partial, new_file, entry);
  if (outcome.kind != PayloadOutcome::Kind::verified) {
    remove_ignoring_errors(partial);
    remove_ignoring_errors(new_file);
    if (outcome.kind == PayloadOutcome::Kind::io_failure)
      return tl::unexpected(write_failure_message(outcome.error, entry.label, entry.bytes));
    return tl::unexpected(download_mismatch_error(entry.label));
  }

  if (std::rename(new_file.c_str(), final_file.c_str()) != 0) {
    // Saved at once, because the removals that follow may overwrite errno.
    const int error = errno;
    remove_ignoring_errors(partial);
    remove_ignoring_errors(new_file);
    if (is_in_use(error))
      return command_error(
          fmt::format("{} está em uso neste momento. Feche o Quorvane Desktop, abra de novo e "
                      "tente outra vez.",
                      entry.label));
    return tl::unexpected(write_failure_message(std::error_code(error, std::system_category()),
                                                entry.label, entry.bytes));
  }

  remove_ignoring_errors(partial);  // the payload is not kept
  // A rejection recorded for this path concerned the replaced file. Both memories are updated only
  // after the rename has succeeded, so a failed installation leaves them as they were.
  manager.forget_rejected_path(final_file);
  manager.remember_companion_path(key, final_file);
  events.ready();
  return {};
}

}  // namespace qv
