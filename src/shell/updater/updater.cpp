/*
 * Checks for a newer release, installs it, and shapes the results as JSON for the page. A check
 * asks the endpoints in turn until one settles the question, and the update it returns is what an
 * install takes. The install saves the package into a temporary folder while feeding the same
 * bytes to the signature verifier, and reads the archive only after the signature holds. Checks
 * only read the options and take no lock; installs exclude one another through a mutex.
 */
#include "shell/updater/updater.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "common/file_descriptor.h"
#include "common/os_error.h"
#include "shell/updater/install_files.h"
#include "shell/updater/minisign.h"
#include "shell/updater/restart.h"
#include "shell/updater/update_package.h"

namespace qv {

namespace fs = std::filesystem;

// Only presence and JSON type are tested here. The addresses and the key's contents are examined
// when a check or an install uses them.
tl::expected<UpdaterOptions, std::string> updater_options(const UpdaterSettings& settings,
                                                          std::string current_version,
                                                          fs::path program_dir,
                                                          fs::path program_name) {
  UpdaterOptions options;
  auto endpoints = settings.find("endpoints");
  if (endpoints == settings.end() || !endpoints->is_array() || endpoints->empty())
    return tl::unexpected(std::string("the updater settings name no endpoint"));
  for (const auto& endpoint : *endpoints) {
    if (!endpoint.is_string())
      return tl::unexpected(std::string("an endpoint of the updater settings is not text"));
    options.endpoints.push_back(endpoint.get<std::string>());
  }
  auto pubkey = settings.find("pubkey");
  if (pubkey == settings.end() || !pubkey->is_string())
    return tl::unexpected(std::string("the updater settings have no public key"));
  options.pubkey = pubkey->get<std::string>();
  options.current_version = std::move(current_version);
  // Built before program_dir is moved from on the next line.
  options.program_file = program_dir / program_name;
  options.program_dir = std::move(program_dir);
  return options;
}

WireJson download_event_json(const DownloadEvent& event) {
  OrderedJson json = OrderedJson::object();
  switch (event.kind) {
    case DownloadEvent::Kind::Started: {
      json["event"] = "Started";
      OrderedJson data = OrderedJson::object();
      if (event.content_length)
        data["contentLength"] = *event.content_length;
      else
        data["contentLength"] = nullptr;
      json["data"] = std::move(data);
      break;
    }
    case DownloadEvent::Kind::Progress:
      json["event"] = "Progress";
      json["data"] = OrderedJson{{"chunkLength", event.chunk_length}};
      break;
    case DownloadEvent::Kind::Finished:
      json["event"] = "Finished";
      break;
  }
  return WireJson::record(json);
}

WireJson update_json(std::uint32_t rid, const AvailableUpdate& update) {
  OrderedJson json = OrderedJson::object();
  json["rid"] = rid;
  json["currentVersion"] = update.current_version;
  json["version"] = update.version;
  json["date"] = update.date ? OrderedJson(*update.date) : OrderedJson(nullptr);
  json["body"] = update.body ? OrderedJson(*update.body) : OrderedJson(nullptr);
  return WireJson::record(json);
}

// A successful start returns too, with this process still running beside the new one.
tl::expected<void, std::string> Updater::restart() const {
  return restart_program(options_.program_file, running_program_arguments());
}

tl::expected<std::optional<AvailableUpdate>, std::string> Updater::check(
    std::optional<std::chrono::milliseconds> timeout) const {
  if (options_.endpoints.empty())
    return tl::unexpected(std::string("no update endpoint is configured"));
  std::string failure;
  // Each endpoint in turn; the last one's failure is the one reported.
  for (const auto& endpoint : options_.endpoints) {
    // The address is tested after it has been built from the endpoint, so the test covers exactly
    // what is requested. One that fails it is passed over like an endpoint that gives no answer.
    const std::string url = feed_request_url(endpoint, options_.current_version);
    if (auto https = require_https(url); !https) {
      failure = https.error();
      continue;
    }
    auto answer = http_get(url, timeout, options_.trust);
    if (!answer) {
      failure = answer.error();
      continue;
    }
    // 204 is a full answer, meaning no update, and later endpoints are not asked. Any other status
    // but 200 counts as this endpoint's failure.
    if (answer->status == 204) return std::nullopt;
    if (answer->status != 200) {
      failure = fmt::format("the release server answered the update check with status {}",
                            answer->status);
      continue;
    }
    auto record = read_release_record(answer->body);
    if (!record) {
      failure = record.error();
      continue;
    }
    // The first readable record settles the check: an error from select_update is returned as it
    // is and does not lead on to the next endpoint.
    return select_update(*record, options_.current_version, options_.platform_key);
  }
  return tl::unexpected(failure);
}

namespace {

// The install's own folder inside the program's folder, removed with all it holds however the
// install ends.
class StagingFolder {
 public:
  // Folders left by earlier installs are removed first, so the caller must hold the install lock;
  // otherwise a folder still in use could be deleted. A leftover that can't be removed does not
  // stop the install, since mkdtemp picks an unused name.
  static tl::expected<StagingFolder, std::string> make(const fs::path& program_dir) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(program_dir, error))
      if (entry.path().filename().string().starts_with(UPDATE_STAGING_PREFIX))
        fs::remove_all(entry.path(), error);
    std::string pattern = (program_dir / fmt::format("{}XXXXXX", UPDATE_STAGING_PREFIX)).string();
    if (::mkdtemp(pattern.data()) == nullptr)
      return tl::unexpected(fmt::format("could not prepare the update in {}: {}",
                                        program_dir.string(), os_error_text(errno)));
    return StagingFolder(fs::path(pattern));
  }
  // The source is left with an empty path, which its destructor takes as nothing to remove.
  // Without that, the folder could vanish once make's result had been moved.
  StagingFolder(StagingFolder&& other) noexcept : path_(std::exchange(other.path_, {})) {}
  StagingFolder& operator=(StagingFolder&&) = delete;
  ~StagingFolder() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  explicit StagingFolder(fs::path path) : path_(std::move(path)) {}
  fs::path path_;
};

// write may take only part of the bytes, so the span shrinks by what was taken until nothing is
// left; a call interrupted by a signal is repeated.
tl::expected<void, std::string> write_all(int fd, std::span<const unsigned char> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0)
      return tl::unexpected(
          fmt::format("could not save the update package: {}", os_error_text(errno)));
    bytes = bytes.subspan(static_cast<std::size_t>(n));
  }
  return {};
}

// Undoes the outer base64 around the minisign key and signature texts; what names the value in the
// error.
tl::expected<std::string, std::string> base64_text(std::string_view base64, const char* what) {
  auto bytes = decode_padded_base64(base64);
  if (!bytes) return tl::unexpected(fmt::format("{} is not standard base64", what));
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace

tl::expected<void, std::string> Updater::download_and_install(
    const AvailableUpdate& update, const std::function<void(const DownloadEvent&)>& on_event) {
  // A second install fails at once instead of waiting for the first. The lock is declared before
  // the staging folder and so released after that folder is removed, which keeps the next
  // install's clean-up away from it.
  std::unique_lock lock(installing_, std::try_to_lock);
  if (!lock.owns_lock()) return tl::unexpected(std::string("an update is already being installed"));

  if (auto https = require_https(update.package.url); !https) return tl::unexpected(https.error());
  auto key_text = base64_text(options_.pubkey, "the program's public key");
  if (!key_text) return tl::unexpected(key_text.error());
  auto key = read_minisign_public_key(*key_text);
  if (!key) return tl::unexpected(key.error());
  auto signature_text = base64_text(update.package.signature, "the update's signature");
  if (!signature_text) return tl::unexpected(signature_text.error());
  auto signature = read_minisign_signature(*signature_text);
  if (!signature) return tl::unexpected(signature.error());
  // A package signed by another key is refused before a byte of it is fetched.
  auto verifier = MinisignVerifier::start(*key, *signature);
  if (!verifier) return tl::unexpected(verifier.error());

  auto staging = StagingFolder::make(options_.program_dir);
  if (!staging) return tl::unexpected(staging.error());
  const fs::path package_path = staging->path() / "pacote.tar";
  // Opened for reading as well, because the archive is later parsed and installed through this
  // same descriptor and is not opened again by name.
  FileDescriptor package(::open(package_path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (package.get() < 0)
    return tl::unexpected(
        fmt::format("could not save the update package: {}", os_error_text(errno)));

  DownloadSink sink;
  sink.started = [&](std::optional<std::uint64_t> length) {
    on_event({DownloadEvent::Kind::Started, length, 0});
  };
  sink.piece = [&](std::span<const unsigned char> piece) -> tl::expected<void, std::string> {
    // A piece is saved first, then verified, then reported, so a failed write reaches neither the
    // verifier nor the page. The error is handed back to http_download.
    if (auto written = write_all(package.get(), piece); !written) return written;
    verifier->update(piece);
    on_event({DownloadEvent::Kind::Progress, std::nullopt, piece.size()});
    return {};
  };
  if (auto downloaded = http_download(update.package.url, options_.trust, sink); !downloaded)
    return tl::unexpected(downloaded.error());
  on_event({DownloadEvent::Kind::Finished, std::nullopt, 0});

  // Finished has already been sent, yet the update can still fail from here on. The signature must
  // hold before the archive is parsed or a program file is replaced.
  if (auto verified = verifier->finish(); !verified) return tl::unexpected(verified.error());
  auto entries = read_update_package(package.get());
  if (!entries) return tl::unexpected(entries.error());
  return install_update_files(package.get(), *entries, options_.program_dir, staging->path());
}

}  // namespace qv
