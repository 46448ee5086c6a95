#pragma once
// The self-updater: asks the release feed whether a newer version exists for this platform, then
// downloads its package, checks its minisign signature against the program's public key while it
// arrives, and installs it over the program's files (the passive installer's stand-in). Nothing
// here touches a window; the shell's facility commands call it.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <tl/expected.hpp>
#include <vector>

#include "common/json.h"
#include "config/app_config.h"
#include "shell/updater/http_client.h"
#include "shell/updater/release_feed.h"
#include "shell/updater/update_platform.h"

namespace qv {

// Leading the name of the folder an install works in, inside the program's folder; one left by
// an install that was cut off is removed by the next.
inline constexpr std::string_view UPDATE_STAGING_PREFIX = ".atualizacao-";

struct UpdaterOptions {
  std::vector<std::string> endpoints;  // tried in order until one answers
  std::string pubkey;                  // base64 of the minisign public key text
  std::string current_version;
  std::filesystem::path program_dir;  // the files an update replaces
  // The program's own file in that folder, started again after an install.
  std::filesystem::path program_file;
  std::string platform_key = std::string(UPDATE_PLATFORM_KEY);
  TlsTrust trust;
};

// The feed's endpoints and public key from the configuration's updater settings; the program's
// file is the running one's name inside `program_dir`.
tl::expected<UpdaterOptions, std::string> updater_options(const UpdaterSettings& settings,
                                                          std::string current_version,
                                                          std::filesystem::path program_dir,
                                                          std::filesystem::path program_name);

struct DownloadEvent {
  enum class Kind { Started, Progress, Finished };
  Kind kind = Kind::Started;
  std::optional<std::uint64_t> content_length;  // Started
  std::uint64_t chunk_length = 0;               // Progress
};

// {"event":"Started","data":{"contentLength":N|null}}, {"event":"Progress","data":
// {"chunkLength":N}}, {"event":"Finished"}.
WireJson download_event_json(const DownloadEvent& event);

// The check's answer for the page: {rid, currentVersion, version, date, body}.
WireJson update_json(std::uint32_t rid, const AvailableUpdate& update);

class Updater {
 public:
  explicit Updater(UpdaterOptions options) : options_(std::move(options)) {}

  // No update, or the newer release for this platform. The time-out bounds each feed request.
  tl::expected<std::optional<AvailableUpdate>, std::string> check(
      std::optional<std::chrono::milliseconds> timeout) const;

  // Blocks until the update is installed or has failed. Events: Started, Progress per piece,
  // Finished once the package is in; then the signature is settled and the files replaced. Only
  // one install runs at a time.
  tl::expected<void, std::string> download_and_install(
      const AvailableUpdate& update, const std::function<void(const DownloadEvent&)>& on_event);

  // Replaces this process by the program's file, with the arguments it was started with: after an
  // install that is the new version. Returns only when that fails, with the reason.
  tl::expected<void, std::string> restart() const;

  const UpdaterOptions& options() const { return options_; }

 private:
  UpdaterOptions options_;
  std::mutex installing_;
};

}  // namespace qv
