// ensure_companion against the stand-in release host: installation, the failure table, and
// renames that fail. Through its command: tests/commands/companion_commands_test.cpp.

#include "companions/ensure_companion.h"

#include <fmt/format.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "companions/companion_status.h"
#include "companions/companion_texts.h"
#include "companions/download_guard.h"
#include "companions/locate.h"
#include "dispatch/dispatcher.h"
#include "download_fixture.h"
#include "support/recording_call.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using testing::Machine;
using testing::manifest_text;
using testing::Recorder;
using testing::Release;
using testing::StandIn;

using testing::brain;
using testing::download_text;
using testing::importer;
using testing::kConnectionText;
using testing::kInterruptedText;
using testing::kInUseText;
using testing::kMismatchText;
using testing::kStatusText;
using testing::kWriteText;
using testing::message_of;
using EnsureCompanion = testing::ReleasedCompanions;

// The recorder is shared: the test keeps its own pointer and reads the events after the channel
// has been handed to the operation.
std::shared_ptr<EventChannel> channel_to(std::shared_ptr<Recorder> recorder) {
  return std::make_shared<testing::RecordingChannel>(std::move(recorder));
}

TEST_F(EnsureCompanion, ReadyCompanionIsNeitherDownloadedNorTouched) {
  // One server serves all three machines below, so its request count at the end covers the whole
  // test.
  release_.start();
  {
    SCOPED_TRACE("beside the program, with no companions folder");
    Machine machine(manifest());
    testing::write_file(machine.folders.program_dir() / importer().exe, importer().executable);
    auto recorder = std::make_shared<Recorder>();
    EXPECT_EQ(message_of(ensure_companion(machine.app(), "importer", channel_to(recorder))),
              "<success>");
    EXPECT_EQ(recorder->event_texts(),
              std::vector<std::string>{R"({"type":"ready","key":"importer"})"});
    EXPECT_FALSE(fs::exists(machine.companions_dir())) << "no folder is created";
  }
  {
    SCOPED_TRACE("installed, with leftovers of an earlier attempt");
    Machine machine(manifest());
    testing::write_file(machine.installed(importer()), importer().executable);
    // The leftover carries the installed name plus a suffix. A ready companion returns before any
    // cleanup, so this file must still be there afterwards.
    testing::write_file(machine.companions_dir() / "Quorvane-Importador.exe.novo", "sobra");
    EXPECT_EQ(message_of(ensure_companion(machine.app(), "importer", nullptr)), "<success>");
    EXPECT_EQ(machine.files(),
              (std::set<std::string>{importer().exe, "Quorvane-Importador.exe.novo"}));
  }
  {
    SCOPED_TRACE("installed by this process, then asked again");
    Machine machine(manifest());
    // The first call really downloads. The second, on the same machine, must report a lone ready
    // event with no started or progress before it.
    ASSERT_EQ(message_of(ensure_companion(machine.app(), "brain", nullptr)), "<success>");
    auto recorder = std::make_shared<Recorder>();
    EXPECT_EQ(message_of(ensure_companion(machine.app(), "brain", channel_to(recorder))),
              "<success>");
    EXPECT_EQ(recorder->event_texts(),
              std::vector<std::string>{R"({"type":"ready","key":"brain"})"});
  }
  EXPECT_EQ(release_.server->requests().size(), 1u) << "only the first brain was downloaded";
}

TEST_F(EnsureCompanion, WithoutAChannelTheSameInstallation) {
  release_.start();
  Machine machine(manifest());
  EXPECT_EQ(message_of(ensure_companion(machine.app(), "brain", nullptr)), "<success>");
  EXPECT_EQ(testing::read_file(machine.installed(brain())), brain().executable);
  // Comparing the whole folder, not just the executable, also proves that no payload or temporary
  // file stays behind after a success.
  EXPECT_EQ(machine.files(), std::set<std::string>{brain().exe});
}

TEST_F(EnsureCompanion, ManifestAndKeyErrorsComeBeforeAnyDownload) {
  release_.start();
  Machine machine(manifest());
  // Keys are case-sensitive, so this one is unknown even though the manifest has "importer".
  EXPECT_EQ(message_of(ensure_companion(machine.app(), "Importer", nullptr)), UNKNOWN_FEATURE_TEXT);
  // The machine is changed in place, so the known key now gets past the manifest and fails on the
  // missing data folder.
  machine.app().paths.local_data_dir.reset();
  EXPECT_EQ(message_of(ensure_companion(machine.app(), "importer", nullptr)), DATA_FOLDER_TEXT);
  // A plain http base URL makes the whole manifest unusable. The error is therefore about the
  // installation and not about a connection.
  Machine unusable(manifest_text("http://127.0.0.1/", {importer().entry()}));
  EXPECT_EQ(message_of(ensure_companion(unusable.app(), "importer", nullptr)),
            INCOMPLETE_INSTALLATION_TEXT);
  EXPECT_TRUE(release_.server->requests().empty());
}

// Every failure: the text, no partial or new file left, and the older installed file untouched.
TEST_F(EnsureCompanion, FailuresLeaveOnlyTheOlderFile) {
  const std::string& payload = importer().payload;
  std::string flipped = payload;
  // One flipped bit in the middle keeps the length right, so the digest alone can tell this
  // payload from the real one.
  flipped[flipped.size() / 2] ^= 0x20;
  const std::string garbage = testing::companion_bytes(4000, 99);
  release_.publish("cortado.br", payload);
  // This file is served whole and ends normally, 10 bytes short of what the manifest declares. The
  // truncate fault on "cortado.br" instead breaks off a body that was announced as longer.
  release_.publish("curto.br", payload.substr(0, payload.size() - 10));
  release_.publish("folga.br", payload);
  release_.publish("folga-mais-um.br", payload);
  release_.publish("trocado.br", flipped);
  release_.publish("lixo.br", garbage);
  release_.publish("indisponivel.br", payload);
  release_.publish("derrubado.br", payload);
  // Faults are given per file name when the server starts. The two extra values sit on either side
  // of the tolerated surplus: 1024 bytes are still received, 1025 are not.
  release_.start({"indisponivel.br=status:503", "derrubado.br=reset", "cortado.br=truncate:1000",
                  "folga.br=extra:1024", "folga-mais-um.br=extra:1025"});

  using Adjust = std::function<void(nlohmann::ordered_json & entry)>;
  // Only the payload name changes, so the entry keeps the real digests and sizes and the served
  // file is judged against them. The inner lambda keeps the bare pointer, which is fine for the
  // string literals passed here.
  auto serve = [](const char* name) {
    return [name](nlohmann::ordered_json& entry) { entry["payload"] = name; };
  };
  struct Case {
    const char* name;
    Adjust adjust;
    const char* text;
    bool started;                       // the server answered with a success status
    // Left empty where no exact count is checked, such as a body that breaks off, where the count
    // depends on how the pieces arrived.
    std::optional<std::uint64_t> last;  // the last progress event's count
    // An empty text means the release server of this test; a case sets it to point the machine
    // elsewhere.
    std::string base_url = "";
    bool trust = true;
  };
  const std::uint64_t size = payload.size();
  // The order of the checks shows in the texts. A wrong length within the tolerance reads as
  // interrupted, a wrong digest as a mismatch, and a payload that passes its own digest but does
  // not unpack to the declared size as a write failure. With a payload of N bytes, the short file
  // ends at N - 10 and the tolerated long one at N + 1024.
  const Case cases[] = {
      {"not published (404)", serve("Quorvane-Importador-sumiu.exe.br"), kStatusText, false, {}},
      {"unavailable (503)", serve("indisponivel.br"), kStatusText, false, {}},
      {"connection dropped before the head", serve("derrubado.br"), kConnectionText, false, {}},
      {"nobody listening", {}, kConnectionText, false, {}, "https://127.0.0.1:1/"},
      {"certificate from an authority the machine does not trust",
       {},
       kConnectionText,
       false,
       {},
       "",
       false},
      {"body cut short", serve("cortado.br"), kInterruptedText, true, {}},
      {"shorter body that ends normally", serve("curto.br"), kInterruptedText, true, size - 10},
      {"1024 bytes too many are received in full", serve("folga.br"), kInterruptedText, true,
       size + 1024},
      {"1025 bytes too many stop at the piece that crosses",
       serve("folga-mais-um.br"),
       kMismatchText,
       true,
       {}},
      {"payload digest differs", [](auto& entry) { entry["payload"] = "trocado.br"; },
       kMismatchText, true, size},
      {"executable digest differs", [](auto& entry) { entry["sha256"] = std::string(64, 'e'); },
       kMismatchText, true, size},
      {"payload is no Brotli stream",
       [&](auto& entry) {
         // Digest and size are set to those of the garbage itself, so the download is accepted and
         // the failure has to come from the decoder.
         entry["payload"] = "lixo.br";
         entry["payloadSha256"] = testing::sha256_of(garbage);
         entry["payloadBytes"] = garbage.size();
       },
       kWriteText, true, garbage.size()},
      {"decodes to one byte more than declared",
       [](auto& entry) { entry["bytes"] = importer().executable.size() - 1; }, kWriteText, true,
       size},
      {"decodes to fewer bytes than declared",
       [](auto& entry) { entry["bytes"] = importer().executable.size() + 1; }, kWriteText, true,
       size},
  };
  // Each case gets its own machine, so no cached path, rejected path or running download carries
  // over from the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nlohmann::ordered_json entry = importer().entry();
    // Cases that change nothing in the entry hold an empty function, and calling one would throw.
    if (c.adjust) c.adjust(entry);
    Machine machine(manifest_text(c.base_url.empty() ? release_.base_url() : c.base_url, {entry}),
                    c.trust);
    // The old file matches neither the size nor the digest in the manifest, so it does not count
    // as ready and the download goes ahead. It also serves as the witness that a failure replaces
    // nothing.
    testing::write_file(machine.installed(importer()), "versão antiga");

    auto recorder = std::make_shared<Recorder>();
    auto result = ensure_companion(machine.app(), "importer", channel_to(recorder));
    EXPECT_EQ(message_of(result), download_text(c.text, importer().label));
    EXPECT_EQ(machine.files(), std::set<std::string>{importer().exe});
    EXPECT_EQ(testing::read_file(machine.installed(importer())), "versão antiga");

    const auto events = recorder->events();
    // A failure before a success status must send no events at all. The assertion also protects
    // the call to front() below.
    ASSERT_EQ(!events.empty(), c.started);
    if (c.started) {
      EXPECT_EQ(events.front()["type"], "started");
      std::uint64_t received = 0;
      // The last progress event wins, so after the loop this is the final count, or 0 if none was
      // sent.
      for (const auto& event : events) {
        EXPECT_NE(event["type"], "ready");
        if (event["type"] == "progress") received = event["received"];
      }
      // The bound holds for the 1025 case too: the piece that would cross the limit is not counted
      // as received.
      EXPECT_LE(received, size + 1024);
      if (c.last) {
        EXPECT_EQ(received, *c.last);
      }
    }
    // The place in the downloads list must be given back after a failure, or a retry in the same
    // process would be refused as already running.
    EXPECT_TRUE(machine.manager().downloads().in_progress.lock()->empty());
  }
}

TEST_F(EnsureCompanion, RenameThatFailsLeavesTheInstalledFile) {
  release_.start();
  {
    SCOPED_TRACE("a folder at the final name");
    Machine machine(manifest());
    // Writing a file inside creates a folder under the executable's own name. A folder is no
    // installed companion, so the download runs to its end and fails at the rename, since a file
    // cannot replace a folder.
    testing::write_file(machine.installed(importer()) / "dentro", "x");
    EXPECT_EQ(message_of(ensure_companion(machine.app(), "importer", nullptr)),
              download_text(kWriteText, importer().label));
    EXPECT_EQ(machine.files(), std::set<std::string>{importer().exe});
    EXPECT_EQ(testing::read_file(machine.installed(importer()) / "dentro"), "x");
  }
  {
    SCOPED_TRACE("the installed file is in use");
    // A file mounted over the final name cannot be renamed over (EBUSY), as a running executable
    // cannot on the system this program was made for.
    Machine machine(manifest());
    // A bind mount needs an existing file to cover, so an empty one is put at the final name
    // first.
    testing::write_file(machine.installed(importer()), "");
    // The mounted content lies outside the companions folder, so it does not show up in the file
    // list checked below.
    testing::write_file(machine.folders.root.path() / "em-uso", "versão antiga em execução");
    const std::string target = machine.installed(importer()).string();
    // Mounting needs privileges that many test environments lack. The skip leaves the test
    // function at once, which costs nothing else because the folder case above has already run.
    if (::mount((machine.folders.root.path() / "em-uso").c_str(), target.c_str(), nullptr, MS_BIND,
                nullptr) != 0)
      GTEST_SKIP() << "cannot bind-mount a file here (" << std::strerror(errno)
                   << "): the in-use rename is not exercised";
    // The checks from here to the unmount are of the non-fatal kind. A fatal one would return
    // early and leave the mount in place while the temporary folder is being removed.
    auto result = ensure_companion(machine.app(), "importer", nullptr);
    EXPECT_EQ(message_of(result), download_text(kInUseText, importer().label));
    EXPECT_EQ(machine.files(), std::set<std::string>{importer().exe});
    EXPECT_EQ(testing::read_file(machine.installed(importer())), "versão antiga em execução");
    ::umount2(target.c_str(), MNT_DETACH);
  }
}

}  // namespace
}  // namespace qv
