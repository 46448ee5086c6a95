// ensure_companion against the stand-in release host: installation, progress, the failure table,
// one download per companion, and renames that fail.

#include "companions/ensure_companion.h"

#include <fmt/format.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <functional>

#include "app/connect_commands.h"
#include "companions/companion_error.h"
#include "companions/companion_status.h"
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

const StandIn& importer() {
  static const StandIn s = testing::stand_in_importer();
  return s;
}
const StandIn& brain() {
  static const StandIn s = testing::stand_in_brain();
  return s;
}

std::shared_ptr<EventChannel> channel_to(std::shared_ptr<Recorder> recorder) {
  return std::make_shared<testing::RecordingChannel>(std::move(recorder));
}

std::string message_of(const CommandResult<void>& result) {
  return result ? "<success>" : result.error().message();
}

std::string texts(const char* pattern, const std::string& label) {
  return fmt::format(fmt::runtime(pattern), label);
}

constexpr char kStatusText[] = "Não foi possível baixar {} agora. Tente de novo em alguns minutos.";
constexpr char kConnectionText[] =
    "Não foi possível baixar {}. Verifique sua conexão com a internet e tente de novo.";
constexpr char kInterruptedText[] =
    "O download de {} foi interrompido antes do fim. Tente de novo.";
constexpr char kMismatchText[] =
    "O arquivo recebido de {} não confere com o esperado e foi descartado por segurança. Tente de "
    "novo.";
constexpr char kWriteText[] =
    "Não foi possível gravar {} neste computador. Verifique o espaço em disco e tente de novo.";
constexpr char kInUseText[] =
    "{} está em uso neste momento. Feche o Quorvane Desktop, abra de novo e tente outra vez.";

class EnsureCompanion : public ::testing::Test {
 protected:
  void SetUp() override {
    release_.publish(importer().payload_name(), importer().payload);
    release_.publish(brain().payload_name(), brain().payload);
  }
  std::string manifest() const {
    return manifest_text(release_.base_url(), {importer().entry(), brain().entry()});
  }

  Release release_;
};

TEST_F(EnsureCompanion, InstallsThroughTheCommandWithProgressInOrder) {
  // The server labels the payload as Brotli-encoded: the client must still hand over its bytes
  // as sent, or the payload digest could not match.
  release_.start({importer().payload_name() + "=header:Content-Encoding:br"});
  Machine machine(manifest());
  // Leftovers of an interrupted attempt, and an older file at the final name that fails its proof.
  testing::write_file(machine.companions_dir() / "Quorvane-Importador.exe.br.parcial", "velho");
  testing::write_file(machine.companions_dir() / "Quorvane-Importador.exe.novo", "velho");
  testing::write_file(machine.installed(importer()), "versão antiga");
  ASSERT_TRUE(resolve_companion(machine.app(), "importer"));
  ASSERT_TRUE(machine.manager().is_rejected_path(machine.installed(importer())));

  Dispatcher dispatcher(machine.app());
  connect_commands(dispatcher);
  auto recorder = std::make_shared<Recorder>();
  ASSERT_TRUE(dispatcher.invoke_handler(testing::make_call(
      "ensure_companion", {{"key", "importer"}, {"onEvent", testing::kChannel}}, recorder)));
  auto answer = recorder->wait();
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->ok) << answer->text;
  EXPECT_EQ(answer->text, "null");

  const std::uint64_t total = importer().payload.size();
  const auto events = recorder->event_texts();
  ASSERT_GE(events.size(), 4u);
  EXPECT_EQ(events.front(),
            fmt::format(R"({{"type":"started","key":"importer","total":{}}})", total));
  EXPECT_EQ(events[events.size() - 2], R"({"type":"verifying","key":"importer"})");
  EXPECT_EQ(events.back(), R"({"type":"ready","key":"importer"})");
  std::uint64_t last = 0;
  for (std::size_t i = 1; i + 2 < events.size(); ++i) {
    const Json event = Json::parse(events[i]);
    ASSERT_EQ(events[i],
              fmt::format(R"({{"type":"progress","key":"importer","received":{},"total":{}}})",
                          event.value("received", 0), total));
    EXPECT_GT(event["received"].get<std::uint64_t>(), last) << "one event per piece, in order";
    last = event["received"];
  }
  EXPECT_EQ(last, total);
  EXPECT_GT(events.size(), 5u) << "the payload arrives in several pieces";

  EXPECT_EQ(testing::read_file(machine.installed(importer())), importer().executable);
  struct stat info {};
  ASSERT_EQ(::stat(machine.installed(importer()).c_str(), &info), 0);
  EXPECT_TRUE(info.st_mode & S_IXUSR) << "the installed companion can be run";
  EXPECT_EQ(machine.files(), std::set<std::string>{importer().exe}) << "the payload is not kept";

  const auto requests = release_.server->requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0]["method"], "GET");
  EXPECT_EQ(requests[0]["path"], "/desktop/releases/5.10.1/Quorvane-Importador.exe.br");
  EXPECT_FALSE(requests[0]["headers"].contains("accept-encoding")) << requests[0]["headers"];

  // Remembered as verified, and no longer held back as rejected.
  EXPECT_EQ(machine.manager().cached_companion_path("importer"), machine.installed(importer()));
  EXPECT_FALSE(machine.manager().is_rejected_path(machine.installed(importer())));
  auto status = companion_status_list(machine.app());
  ASSERT_TRUE(status);
  EXPECT_TRUE((*status)[0].ready);
  EXPECT_FALSE((*status)[1].ready);
}

TEST_F(EnsureCompanion, ReadyCompanionIsNeitherDownloadedNorTouched) {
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
    testing::write_file(machine.companions_dir() / "Quorvane-Importador.exe.novo", "sobra");
    EXPECT_EQ(message_of(ensure_companion(machine.app(), "importer", nullptr)), "<success>");
    EXPECT_EQ(machine.files(),
              (std::set<std::string>{importer().exe, "Quorvane-Importador.exe.novo"}));
  }
  {
    SCOPED_TRACE("installed by this process, then asked again");
    Machine machine(manifest());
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
  EXPECT_EQ(machine.files(), std::set<std::string>{brain().exe});

  // The page may leave the channel out, or send null for it.
  for (const Json& args :
       {Json{{"key", "importer"}}, Json{{"key", "importer"}, {"onEvent", nullptr}}}) {
    SCOPED_TRACE(write_json(args));
    Machine page_machine(manifest());
    Dispatcher dispatcher(page_machine.app());
    connect_commands(dispatcher);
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

TEST_F(EnsureCompanion, ManifestAndKeyErrorsComeBeforeAnyDownload) {
  release_.start();
  Machine machine(manifest());
  EXPECT_EQ(message_of(ensure_companion(machine.app(), "Importer", nullptr)), UNKNOWN_FEATURE_TEXT);
  machine.app().paths.local_data_dir.reset();
  EXPECT_EQ(message_of(ensure_companion(machine.app(), "importer", nullptr)), DATA_FOLDER_TEXT);
  Machine unusable(manifest_text("http://127.0.0.1/", {importer().entry()}));
  EXPECT_EQ(message_of(ensure_companion(unusable.app(), "importer", nullptr)),
            INCOMPLETE_INSTALLATION_TEXT);
  EXPECT_TRUE(release_.server->requests().empty());
}

// Every failure: the text, no partial or new file left, and the older installed file untouched.
TEST_F(EnsureCompanion, FailuresLeaveOnlyTheOlderFile) {
  const std::string& payload = importer().payload;
  std::string flipped = payload;
  flipped[flipped.size() / 2] ^= 0x20;
  const std::string garbage = testing::companion_bytes(4000, 99);
  release_.publish("cortado.br", payload);
  release_.publish("curto.br", payload.substr(0, payload.size() - 10));
  release_.publish("folga.br", payload);
  release_.publish("folga-mais-um.br", payload);
  release_.publish("trocado.br", flipped);
  release_.publish("lixo.br", garbage);
  release_.publish("indisponivel.br", payload);
  release_.publish("derrubado.br", payload);
  release_.start({"indisponivel.br=status:503", "derrubado.br=reset", "cortado.br=truncate:1000",
                  "folga.br=extra:1024", "folga-mais-um.br=extra:1025"});

  using Adjust = std::function<void(nlohmann::ordered_json & entry)>;
  auto serve = [](const char* name) {
    return [name](nlohmann::ordered_json& entry) { entry["payload"] = name; };
  };
  struct Case {
    const char* name;
    Adjust adjust;
    const char* text;
    bool started;                       // the server answered with a success status
    std::optional<std::uint64_t> last;  // the last progress event's count
    std::string base_url = "";
    bool trust = true;
  };
  const std::uint64_t size = payload.size();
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
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nlohmann::ordered_json entry = importer().entry();
    if (c.adjust) c.adjust(entry);
    Machine machine(manifest_text(c.base_url.empty() ? release_.base_url() : c.base_url, {entry}),
                    c.trust);
    testing::write_file(machine.installed(importer()), "versão antiga");

    auto recorder = std::make_shared<Recorder>();
    auto result = ensure_companion(machine.app(), "importer", channel_to(recorder));
    EXPECT_EQ(message_of(result), texts(c.text, importer().label));
    EXPECT_EQ(machine.files(), std::set<std::string>{importer().exe});
    EXPECT_EQ(testing::read_file(machine.installed(importer())), "versão antiga");

    const auto events = recorder->events();
    ASSERT_EQ(!events.empty(), c.started);
    if (c.started) {
      EXPECT_EQ(events.front()["type"], "started");
      std::uint64_t received = 0;
      for (const auto& event : events) {
        EXPECT_NE(event["type"], "ready");
        if (event["type"] == "progress") received = event["received"];
      }
      EXPECT_LE(received, size + 1024);
      if (c.last) {
        EXPECT_EQ(received, *c.last);
      }
    }
    EXPECT_TRUE(machine.manager().downloads().in_progress.lock()->empty());
  }
}

TEST_F(EnsureCompanion, OneDownloadPerCompanionAtATime) {
  // The importer's transfer stalls after its first bytes and waits, without any time-out, until
  // the server goes away.
  release_.start({importer().payload_name() + "=stall:4096"});
  Machine machine(manifest());
  Dispatcher dispatcher(machine.app());
  connect_commands(dispatcher);
  auto first = std::make_shared<Recorder>();
  ASSERT_TRUE(dispatcher.invoke_handler(testing::make_call(
      "ensure_companion", {{"key", "importer"}, {"onEvent", testing::kChannel}}, first)));
  ASSERT_TRUE(testing::eventually([&] {
    for (const auto& event : first->events())
      if (event.value("received", 0) == 4096) return true;
    return false;
  }));

  EXPECT_EQ(message_of(ensure_companion(machine.app(), "importer", nullptr)),
            DOWNLOAD_RUNNING_TEXT);
  EXPECT_EQ(message_of(ensure_companion(machine.app(), "brain", nullptr)), "<success>")
      << "another companion downloads side by side";
  EXPECT_EQ(testing::read_file(machine.installed(brain())), brain().executable);
  EXPECT_EQ(first->answers(), 0) << "the stalled download is still waiting";
  EXPECT_TRUE(fs::exists(machine.companions_dir() / "Quorvane-Importador.exe.br.parcial"));

  release_.server->stop();
  auto answer = first->wait();
  ASSERT_TRUE(answer);
  EXPECT_FALSE(answer->ok);
  EXPECT_EQ(answer->value["message"], texts(kInterruptedText, importer().label));
  EXPECT_EQ(machine.files(), std::set<std::string>{brain().exe});
  // Its place was given back: the next attempt gets as far as the (gone) server.
  EXPECT_EQ(message_of(ensure_companion(machine.app(), "importer", nullptr)),
            texts(kConnectionText, importer().label));
}

TEST_F(EnsureCompanion, RenameThatFailsLeavesTheInstalledFile) {
  release_.start();
  {
    SCOPED_TRACE("a folder at the final name");
    Machine machine(manifest());
    testing::write_file(machine.installed(importer()) / "dentro", "x");
    EXPECT_EQ(message_of(ensure_companion(machine.app(), "importer", nullptr)),
              texts(kWriteText, importer().label));
    EXPECT_EQ(machine.files(), std::set<std::string>{importer().exe});
    EXPECT_EQ(testing::read_file(machine.installed(importer()) / "dentro"), "x");
  }
  {
    SCOPED_TRACE("the installed file is in use");
    // A file mounted over the final name cannot be renamed over (EBUSY), as a running executable
    // cannot on the system this program was made for.
    Machine machine(manifest());
    testing::write_file(machine.installed(importer()), "");
    testing::write_file(machine.folders.root.path() / "em-uso", "versão antiga em execução");
    const std::string target = machine.installed(importer()).string();
    if (::mount((machine.folders.root.path() / "em-uso").c_str(), target.c_str(), nullptr, MS_BIND,
                nullptr) != 0)
      GTEST_SKIP() << "cannot bind-mount a file here (" << std::strerror(errno)
                   << "): the in-use rename is not exercised";
    auto result = ensure_companion(machine.app(), "importer", nullptr);
    EXPECT_EQ(message_of(result), texts(kInUseText, importer().label));
    EXPECT_EQ(machine.files(), std::set<std::string>{importer().exe});
    EXPECT_EQ(testing::read_file(machine.installed(importer())), "versão antiga em execução");
    ::umount2(target.c_str(), MNT_DETACH);
  }
}

}  // namespace
}  // namespace qv
