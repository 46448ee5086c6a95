/*
 * Streams one HTTP response into a partial file and accepts it only when its length is exactly
 * right. The handlers run inside http_get: the head handler creates the writer, the piece handler
 * fills it, and either stops the transfer by returning false. The digest is not checked here.
 */
#include "companions/download.h"

#include <fmt/format.h>

#include <limits>
#include <optional>
#include <system_error>

#include "companions/buffered_writer.h"
#include "companions/companion_texts.h"
#include "companions/write_failure.h"

namespace qv {

namespace {
constexpr char kClientText[] = "Não foi possível preparar o download neste computador.";
}  // namespace

ErrorValue download_mismatch_error(std::string_view label) {
  return error_message_value(
      fmt::format("O arquivo recebido de {} não confere com o esperado e foi descartado por "
                  "segurança. Tente de novo.",
                  label));
}

ErrorValue download_interrupted_error(std::string_view label) {
  return error_message_value(
      fmt::format("O download de {} foi interrompido antes do fim. Tente de novo.", label));
}

CommandResult<void> download_payload(const CompanionEntry& entry, const std::string& url,
                                     const std::filesystem::path& partial,
                                     const HttpGetOptions& options, ProgressEvents& events) {
  const std::string& label = entry.label;
  if (!install_tls_provider()) return command_error(kClientText);

  constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
  // Comparing before adding avoids a wrap near the maximum. A payload of 5000 bytes gives a limit
  // of 6024.
  const std::uint64_t limit = entry.payload_bytes > kMax - DOWNLOAD_OVERRUN_SLACK
                                  ? kMax
                                  : entry.payload_bytes + DOWNLOAD_OVERRUN_SLACK;
  // Empty until the head handler has created the file, which also tells the cleanup whether there
  // is anything to delete.
  std::optional<BufferedFileWriter> writer;
  // Each handler sets this before it returns false, because the stopped case below dereferences
  // it.
  std::optional<ErrorValue> stopped_by;
  std::uint64_t received = 0;

  HttpGetHandlers handlers;
  handlers.on_head = [&] {
    events.started(entry.payload_bytes);
    auto created = BufferedFileWriter::create(partial, 0666);
    if (!created) {
      stopped_by = write_failure_message(created.error(), label, entry.payload_bytes);
      return false;
    }
    writer.emplace(std::move(*created));
    return true;
  };
  handlers.on_piece = [&](const char* data, std::size_t size) {
    // Counted before the check: with a limit of 6024, a piece that brings the total to 6024 is
    // written and one that brings it to 6025 ends the download.
    received += size;
    if (received > limit) {
      stopped_by = download_mismatch_error(label);  // this piece is not written
      return false;
    }
    auto written = writer->write(data, size);
    if (!written) {
      stopped_by = write_failure_message(written.error(), label, entry.payload_bytes);
      return false;
    }
    events.received(received, entry.payload_bytes);
    return true;
  };

  // Closes the partial file, then deletes it; deletion errors change nothing.
  auto discard_partial = [&] {
    // Destroying the writer writes out its remaining bytes and closes the file, so this comes
    // before the removal.
    writer.reset();
    std::error_code ignored;
    std::filesystem::remove(partial, ignored);
  };

  auto got = http_get(url, options, handlers);
  if (!got) {
    switch (got.error()) {
      case HttpGetFailure::client_not_built:
        return command_error(kClientText);
      case HttpGetFailure::request_failed:
        return command_error(
            fmt::format("Não foi possível baixar {}. Verifique sua conexão com a internet e tente "
                        "de novo.",
                        label));
      case HttpGetFailure::refused_status:
        return command_error(fmt::format(
            "Não foi possível baixar {} agora. Tente de novo em alguns minutos.", label));
      case HttpGetFailure::body_failed:
        discard_partial();
        return tl::unexpected(download_interrupted_error(label));
      case HttpGetFailure::stopped:
        // A partial file that could not be created left nothing to delete.
        if (writer) discard_partial();
        return tl::unexpected(*stopped_by);
    }
  }

  // The last bytes may still be in the buffer. Only finish reports a failure to write them, as the
  // destructor would ignore it.
  auto finished = writer->finish();
  writer.reset();
  if (!finished) {
    discard_partial();
    return tl::unexpected(write_failure_message(finished.error(), label, entry.payload_bytes));
  }
  // Catches a short body and also a surplus within the slack: for 5000 expected bytes, both 4999
  // and 5001 are discarded.
  if (received != entry.payload_bytes) {
    discard_partial();
    return tl::unexpected(download_interrupted_error(label));
  }
  return {};
}

}  // namespace qv
