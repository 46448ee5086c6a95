// The companion commands through the real dispatcher: the status list of the built-in manifest,
// and installation from the stand-in release host with its events on the page's channel.

#include "commands/companion_commands.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <memory>
#include <set>
#include <string>

#include "companions/builtin_manifest.h"
#include "companions/companion_status.h"
#include "companions/companion_texts.h"
#include "companions/download_fixture.h"
#include "companions/download_guard.h"
#include "companions/ensure_companion.h"
#include "companions/locate.h"
#include "dispatch/dispatcher.h"
#include "platform/task_runtime.h"
#include "support/recording_call.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using testing::brain;
using testing::download_text;
using testing::importer;
using testing::kConnectionText;
using testing::kInterruptedText;
using testing::Machine;
using testing::message_of;
using testing::Recorder;

// The built-in manifest over empty temporary folders.
class CompanionStatusCommand : public ::testing::Test {
 protected:
  // The app only borrows the task runtime. Dispatchers are created inside the test body, so they
  // are gone before the fixture destroys tasks_ and folders_.
  CompanionStatusCommand() { folders_.app.tasks = &tasks_; }
  App& app() { return folders_.app; }

  testing::CompanionFolders folders_{std::string(builtin_companion_manifest_text())};
  TaskRuntime tasks_;
};

TEST_F(CompanionStatusCommand, ListsBothBuiltInCompanionsNotReady) {
  Dispatcher dispatcher(app());
  connect_companion_commands(dispatcher);
  auto recorder = std::make_shared<testing::Recorder>();
  ASSERT_TRUE(dispatcher.invoke_handler(testing::make_call("companion_status", {}, recorder)));
  auto answer = recorder->wait();
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->ok);
  // Nothing is installed in the empty folders, so both entries are listed as not ready; a
  // companion that is absent still has its place and its download size in the list.
  const Json expected = Json::parse(
      R"([{"key":"importer","label":"Componente de conexão","ready":false,"downloadBytes":22992662},
          {"key":"brain","label":"Brain local","ready":false,"downloadBytes":22988271}])");
  // The check on raw text after this one compares 81 bytes, not characters: the ã in "conexão"
  // takes two. The cut falls right after the first downloadBytes key, so all four keys of the
  // first record are covered.
  EXPECT_EQ(answer->value, expected);
  // The records keep their declared key order on the way to the page.
  EXPECT_EQ(answer->text.substr(0, 81),
            R"([{"key":"importer","label":"Componente de conexão","ready":false,"downloadBytes")");

  // Without a data folder there is no list at all.
  app().paths.local_data_dir.reset();
  // A new recorder is needed because the first one already holds an answer. The dispatcher is the
  // same, which shows that the folder is looked up on each call and not when the command is
  // connected.
  auto failed = std::make_shared<testing::Recorder>();
  ASSERT_TRUE(dispatcher.invoke_handler(testing::make_call("companion_status", {}, failed)));
  auto refusal = failed->wait();
  ASSERT_TRUE(refusal);
  EXPECT_FALSE(refusal->ok);
  EXPECT_EQ(refusal->value, error_message_value(DATA_FOLDER_TEXT).value);
}

class EnsureCompanionCommand : public testing::ReleasedCompanions {};

TEST_F(EnsureCompanionCommand, InstallsWithProgressInOrder) {
  // The server labels the payload as Brotli-encoded: the client must still hand over its bytes
  // as sent, or the payload digest could not match.
  release_.start({importer().payload_name() + "=header:Content-Encoding:br"});
  Machine machine(manifest());
  // Leftovers of an interrupted attempt, and an older file at the final name that fails its proof.
  testing::write_file(machine.companions_dir() / "Quorvane-Importador.exe.br.parcial", "velho");
  testing::write_file(machine.companions_dir() / "Quorvane-Importador.exe.novo", "velho");
  testing::write_file(machine.installed(importer()), "versão antiga");
  // Resolving has to come before the next check, because it is what tests the old file and marks
  // its path as rejected. The call itself still succeeds; a file that fails its proof is not an
  // error here. The install below must later lift that mark.
  ASSERT_TRUE(resolve_companion(machine.app(), "importer"));
  ASSERT_TRUE(machine.manager().is_rejected_path(machine.installed(importer())));

  Dispatcher dispatcher(machine.app());
  connect_companion_commands(dispatcher);
  auto recorder = std::make_shared<Recorder>();
  ASSERT_TRUE(dispatcher.invoke_handler(testing::make_call(
      "ensure_companion", {{"key", "importer"}, {"onEvent", testing::kChannel}}, recorder)));
  auto answer = recorder->wait();
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->ok) << answer->text;
  EXPECT_EQ(answer->text, "null");

  const std::uint64_t total = importer().payload.size();
  const auto events = recorder->event_texts();
  // Four is the least a complete install can send: started, one progress, verifying and ready.
  // Stopping here keeps the indexing from the end of the list within bounds.
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(events.front(),
            fmt::format(R"({{"type":"started","key":"importer","total":{}}})", total));
  EXPECT_EQ(events[events.size() - 2], R"({"type":"verifying","key":"importer"})");
  EXPECT_EQ(events.back(), R"({"type":"ready","key":"importer"})");
  std::uint64_t last = 0;
  // Walks only the progress events, leaving out the first and the last two. With seven events, i
  // runs from 1 to 4.
  for (std::size_t i = 1; i + 2 < events.size(); ++i) {
    const Json event = Json::parse(events[i]);
    // The expected text is rebuilt from the event's own received value, which pins the key order
    // and the total. An event without received would be rebuilt with 0 and fail, ending the test
    // before the lines below read that key.
    ASSERT_EQ(events[i],
              fmt::format(R"({{"type":"progress","key":"importer","received":{},"total":{}}})",
                          event.value("received", 0), total));
    EXPECT_GT(event["received"].get<std::uint64_t>(), last) << "one event per piece, in order";
    last = event["received"];
  }
  // Strict growth and this final match together mean that progress covers the whole payload, with
  // no piece reported twice.
  EXPECT_EQ(last, total);
  // More than five events, less the started, verifying and ready ones, leaves at least three for
  // progress.
  EXPECT_GT(events.size(), 5u) << "the payload arrives in several pieces";

  EXPECT_EQ(testing::read_file(machine.installed(importer())), importer().executable);
  struct stat info {};
  ASSERT_EQ(::stat(machine.installed(importer()).c_str(), &info), 0);
  EXPECT_TRUE(info.st_mode & S_IXUSR) << "the installed companion can be run";
  // The folder holds the executable alone, so the old .parcial and .novo files are gone as well as
  // the new payload.
  EXPECT_EQ(machine.files(), std::set<std::string>{importer().exe}) << "the payload is not kept";

  const auto requests = release_.server->requests();
  // A single request means the leftover partial file caused neither a second attempt nor a
  // separate query.
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["method"], "GET");
  EXPECT_EQ(requests[0]["path"], "/desktop/releases/5.10.1/Quorvane-Importador.exe.br");
  // The client must not offer any encoding, since it wants the .br file as stored and checks those
  // bytes itself.
  EXPECT_FALSE(requests[0]["headers"].contains("accept-encoding")) << requests[0]["headers"];

  // Remembered as verified, and no longer held back as rejected.
  EXPECT_EQ(machine.manager().cached_companion_path("importer"), machine.installed(importer()));
  EXPECT_FALSE(machine.manager().is_rejected_path(machine.installed(importer())));
  auto status = companion_status_list(machine.app());
  ASSERT_TRUE(status);
  EXPECT_TRUE((*status)[0].ready);
  EXPECT_FALSE((*status)[1].ready);
}

TEST_F(EnsureCompanionCommand, ThePageMayLeaveTheChannelOut) {
  release_.start();
  // Left out, or null.
  for (const Json& args :
       {Json{{"key", "importer"}}, Json{{"key", "importer"}, {"onEvent", nullptr}}}) {
    SCOPED_TRACE(write_json(args));
    // Each pass gets a new machine, so the second one also has to download and cannot succeed by
    // finding the first one's installed file.
    Machine page_machine(manifest());
    Dispatcher dispatcher(page_machine.app());
    connect_companion_commands(dispatcher);
    auto recorder = std::make_shared<Recorder>();
    ASSERT_TRUE(dispatcher.invoke_handler(testing::make_call("ensure_companion", args, recorder)));
    auto answer = recorder->wait();
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->ok) << answer->text;
    EXPECT_EQ(answer->text, "null");
    EXPECT_TRUE(recorder->event_texts().empty());
    EXPECT_EQ(testing::read_file(page_machine.installed(importer())), importer().executable);
    EXPECT_EQ(page_machine.files(), std::set<std::string>{importer().exe});
  }
}

TEST_F(EnsureCompanionCommand, OneDownloadPerCompanionAtATime) {
  // The importer's transfer stalls after its first bytes and waits, without any time-out, until
  // the server goes away.
  release_.start({importer().payload_name() + "=stall:4096"});
  Machine machine(manifest());
  Dispatcher dispatcher(machine.app());
  connect_companion_commands(dispatcher);
  auto first = std::make_shared<Recorder>();
  ASSERT_TRUE(dispatcher.invoke_handler(testing::make_call(
      "ensure_companion", {{"key", "importer"}, {"onEvent", testing::kChannel}}, first)));
  // Waiting for the event with 4096 bytes proves that the first command is in the middle of its
  // transfer. Without this wait the next call could run first and start the download itself.
  ASSERT_TRUE(testing::eventually([&] {
    for (const auto& event : first->events())
      if (event.value("received", 0) == 4096) return true;
    return false;
  }));

  // The refusal is immediate: a second request for the same companion neither waits for the
  // running download nor joins it.
  EXPECT_EQ(message_of(ensure_companion(machine.app(), "importer", nullptr)),
            DOWNLOAD_RUNNING_TEXT);
  EXPECT_EQ(message_of(ensure_companion(machine.app(), "brain", nullptr)), "<success>")
      << "another companion downloads side by side";
  EXPECT_EQ(testing::read_file(machine.installed(brain())), brain().executable);
  EXPECT_EQ(first->answers(), 0) << "the stalled download is still waiting";
  EXPECT_TRUE(fs::exists(machine.companions_dir() / "Quorvane-Importador.exe.br.parcial"));

  // Stopping the server is the only thing that ends the stalled transfer, so the first command can
  // answer only after this.
  release_.server->stop();
  auto answer = first->wait();
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->ok);
  EXPECT_EQ(answer->value["message"], download_text(kInterruptedText, importer().label));
  // The failed download removes its own partial file, which was still there before the stop, and
  // leaves the brain installed meanwhile untouched.
  EXPECT_EQ(machine.files(), std::set<std::string>{brain().exe});
  // Its place was given back: the next attempt gets as far as the (gone) server.
  EXPECT_EQ(message_of(ensure_companion(machine.app(), "importer", nullptr)),
            download_text(kConnectionText, importer().label));
}

}  // namespace
}  // namespace qv
