/*
 * Runs the updater against an HTTPS host on loopback and a temporary program folder, and judges it
 * by its results, its error texts and the files left on disk. Tests that need a host build a
 * ReleaseFixture, publish a feed and a package, and run a check; install tests pass the update it
 * found to download_and_install. Refused installs are compared with a snapshot of the folder taken
 * before the attempt. The JSON forms that the page reads are compared as exact text.
 */
#include "shell/updater/updater.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "shell/updater/loopback_https_server.h"
#include "shell/updater/minisign_signer.h"
#include "shell/updater/tar_archive.h"
#include "shell/updater/temp_dir.h"

namespace qv {
namespace {

namespace fs = std::filesystem;
using testing::base64;
using testing::ServedAnswer;

// Served without a query, though the updater asks for it with `?from=`: the host finds an answer
// by path but records the full target.
constexpr std::string_view FEED_PATH = "/desktop/releases/latest.json";
constexpr std::string_view PACKAGE_PATH = "/desktop/releases/5.11.0/quorvane-desktop.tar";
constexpr std::chrono::milliseconds CHECK_TIMEOUT{15000};

// A release host on loopback, a program folder with version 5.10.1 and a release 5.11.0 signed
// by the test's own key.
struct ReleaseFixture {
  // The order of the members matters: the authority writes into `dir`, the server uses the
  // authority, and `program` lies inside `dir`, which puts a path that climbs out of the program
  // folder still within the temporary one.
  testing::TempDir dir;
  testing::TestAuthority authority = testing::TestAuthority::make(dir.path());
  testing::LoopbackHttpsServer server{authority};
  testing::MinisignSigner signer;
  fs::path program = dir.path() / "Quorvane";
  // The first file's 200,015 bytes make the download long enough to be cut halfway. The third
  // entry lies in a folder that the old version lacks, so the install must create it.
  std::string package = testing::tar_archive({
      {"quorvane-desktop", std::string(200000, 'n') + "programa 5.11.0", '0', 0755},
      {"Quorvane-Credencial.exe", "ajudante 5.11.0", '0', 0755},
      {"recursos/notas.json", R"({"version":"5.11.0"})"},
  });
  std::map<std::string, std::string> old_tree;

  // The component under `componentes` is not in the package, so it shows whether an install keeps
  // files it does not replace. The snapshot comes last, to include all three files.
  ReleaseFixture() {
    testing::write_file(program / "quorvane-desktop", "programa 5.10.1");
    testing::write_file(program / "Quorvane-Credencial.exe", "ajudante 5.10.1");
    testing::write_file(program / "componentes" / "Quorvane-Brain.exe", "companheiro");
    old_tree = testing::tree(program);
  }

  std::string feed_endpoint() const {
    // fmt halves the braces: four become two, so the endpoint ends in `?from={{current_version}}`,
    // the form the updater fills in.
    return fmt::format("{}{}?from={{{{current_version}}}}", server.origin(), FEED_PATH);
  }
  std::string package_url() const { return server.origin() + std::string(PACKAGE_PATH); }

  // Returns a fresh copy each time, so a test can change its endpoints or trust without affecting
  // other updaters.
  UpdaterOptions options() const {
    UpdaterOptions options;
    options.endpoints = {feed_endpoint()};
    options.pubkey = signer.public_key_base64();
    options.current_version = "5.10.1";
    options.program_dir = program;
    options.trust.test_ca_file = authority.ca_file;
    return options;
  }

  // The feed offers `version` with this signature of the package; the host serves `served`.
  void publish(const std::string& version, const std::string& signature, ServedAnswer served = {}) {
    // Takes the signature as the signer returns it and encodes it here. The Windows entry has
    // another address and an unrelated signature, so choosing the wrong platform would show.
    const Json feed = {
        {"version", version},
        {"notes", "Importação mais rápida.\nCorreções."},
        {"pub_date", "2025-06-01T12:00:00Z"},
        {"platforms",
         {{"linux-x86_64", {{"url", package_url()}, {"signature", base64(signature)}}},
          {"windows-x86_64", {{"url", server.origin() + "/w.exe"}, {"signature", "eA=="}}}}},
    };
    server.serve(std::string(FEED_PATH), {200, write_json(feed), "application/json"});
    // An empty body stands for the fixture's package, and the other fields of `served` are kept. A
    // test that wants a different body must give a non-empty one.
    if (served.body.empty()) served.body = package;
    server.serve(std::string(PACKAGE_PATH), served);
  }
  void publish_signed() { publish("5.11.0", signer.sign(package)); }

  // Uses an updater of its own and returns a copy, so the result does not depend on the updater
  // under test. The result has two layers: an error outside, and inside it an optional that is
  // empty when nothing is newer. Either one throws, since the install test could not go on.
  AvailableUpdate found_update() {
    auto update = Updater(options()).check(CHECK_TIMEOUT);
    if (!update || !*update) throw std::runtime_error("the feed offered no update");
    return **update;
  }

  // Compares the whole target, so feed requests do not count. It is also polled while an install
  // is running on another thread.
  bool package_requested() const {
    for (const auto& target : server.requests())
      if (target == PACKAGE_PATH) return true;
    return false;
  }
};

TEST(UpdaterCheck, FindsNoUpdateWhenTheFeedHasNothingNewer) {
  ReleaseFixture fixture;
  fixture.publish("5.10.1", fixture.signer.sign(fixture.package));
  Updater updater(fixture.options());
  auto same = updater.check(CHECK_TIMEOUT);
  ASSERT_TRUE(same) << same.error();
  EXPECT_FALSE(*same);
  // Exactly one request: the placeholder became 5.10.1, and a check does not fetch the package.
  EXPECT_EQ(fixture.server.requests(),
            std::vector<std::string>{"/desktop/releases/latest.json?from=5.10.1"});

  // Status 204 has no body to parse, and must count as no update rather than as a broken feed.
  fixture.server.serve(std::string(FEED_PATH), {204, ""});
  auto no_content = updater.check(CHECK_TIMEOUT);
  ASSERT_TRUE(no_content) << no_content.error();
  EXPECT_FALSE(*no_content);
}

TEST(UpdaterCheck, FindsTheNewerReleaseForThisPlatform) {
  ReleaseFixture fixture;
  fixture.publish_signed();
  auto update = Updater(fixture.options()).check(CHECK_TIMEOUT);
  ASSERT_TRUE(update) << update.error();
  ASSERT_TRUE(*update);
  EXPECT_EQ((*update)->package.url, fixture.package_url());
  // The id is the caller's number, passed straight into the text. In a raw string `\n` stays a
  // backslash and an n, which is how JSON writes the line break in the notes.
  EXPECT_EQ(update_json(3, **update).text(),
            R"({"rid":3,"currentVersion":"5.10.1","version":"5.11.0",)"
            R"("date":"2025-06-01T12:00:00Z","body":"Importação mais rápida.\nCorreções."})");

  // Absent fields must appear as null, not be left out, so the page finds the same keys in each
  // record.
  AvailableUpdate bare = **update;
  bare.date.reset();
  bare.body.reset();
  EXPECT_EQ(update_json(4, bare).text(),
            R"({"rid":4,"currentVersion":"5.10.1","version":"5.11.0","date":null,"body":null})");
}

TEST(UpdaterCheck, TriesTheNextEndpointWhenOneFails) {
  ReleaseFixture fixture;
  fixture.publish_signed();
  auto options = fixture.options();
  // Placed first, at a path where nothing is served, so the good endpoint is reached only if a
  // failure moves the check on to the next one.
  options.endpoints.insert(options.endpoints.begin(),
                           fixture.server.origin() + "/sem-feed.json?from={{current_version}}");
  auto update = Updater(options).check(CHECK_TIMEOUT);
  ASSERT_TRUE(update) << update.error();
  EXPECT_TRUE(*update);
}

TEST(UpdaterCheck, ReportsAFeedItCannotUse) {
  ReleaseFixture fixture;
  ServedAnswer slow_feed{200, "{}", "application/json"};
  slow_feed.delay = std::chrono::milliseconds(5000);
  struct Case {
    const char* name;
    ServedAnswer feed;
    // Empty for cases that keep the fixture's options; an empty std::function tests false, so the
    // loop skips it.
    std::function<void(UpdaterOptions&)> change;
    const char* error_part;
  };
  const Case cases[] = {
      {"server error",
       {500, "falhou"},
       nullptr,
       "the release server answered the update check with status 500"},
      {"not a release record",
       {200, "<html></html>"},
       nullptr,
       "the release feed is not one JSON value"},
      {"slower than the time-out", slow_feed, nullptr, "timed out"},
      {"host not trusted without the test authority",
       {200, "{}"},
       [](UpdaterOptions& options) { options.trust = {}; },
       "certificate"},
      {"plain HTTP endpoint",
       {200, "{}"},
       [](UpdaterOptions& options) {
         // Nothing has to listen here: the expected error is about the scheme, not about a failed
         // connection.
         options.endpoints = {"http://127.0.0.1:9/latest.json?from={{current_version}}"};
       },
       "is not an https: address"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fixture.server.serve(std::string(FEED_PATH), c.feed);
    auto options = fixture.options();
    if (c.change) c.change(options);
    // Only the delayed feed gets the short limit: 300 ms against a 5000 ms delay leaves a wide
    // margin. The others keep 15 seconds, so a busy machine does not turn their errors into
    // time-outs.
    const bool slow = c.feed.delay.count() > 0;
    auto result = Updater(options).check(slow ? std::chrono::milliseconds(300) : CHECK_TIMEOUT);
    ASSERT_FALSE(result);
    EXPECT_NE(result.error().find(c.error_part), std::string::npos) << result.error();
  }
}

TEST(UpdaterInstall, InstallsTheSignedPackageWithProgressEvents) {
  ReleaseFixture fixture;
  fixture.publish_signed();
  Updater updater(fixture.options());
  // Found by a different Updater, which shows that an update carries all that the install needs
  // from the check.
  const AvailableUpdate update = fixture.found_update();
  std::vector<DownloadEvent> events;
  auto installed =
      updater.download_and_install(update, [&](const DownloadEvent& e) { events.push_back(e); });
  ASSERT_TRUE(installed) << installed.error();

  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front().kind, DownloadEvent::Kind::Started);
  EXPECT_EQ(events.front().content_length, fixture.package.size());
  EXPECT_EQ(events.back().kind, DownloadEvent::Kind::Finished);
  std::uint64_t downloaded = 0;
  for (std::size_t i = 1; i + 1 < events.size(); ++i) {
    EXPECT_EQ(events[i].kind, DownloadEvent::Kind::Progress);
    downloaded += events[i].chunk_length;
  }
  // The chunks must add up to the exact archive size, so no byte is reported twice or missed.
  EXPECT_EQ(downloaded, fixture.package.size());

  // The new tree is a merge: two files replaced, `recursos` added, and the component that the
  // package does not mention kept. Comparing whole trees also catches leftover staging files.
  const std::map<std::string, std::string> expected{
      {"quorvane-desktop", std::string(200000, 'n') + "programa 5.11.0"},
      {"Quorvane-Credencial.exe", "ajudante 5.11.0"},
      {"componentes", "<folder>"},
      {"componentes/Quorvane-Brain.exe", "companheiro"},
      {"recursos", "<folder>"},
      {"recursos/notas.json", R"({"version":"5.11.0"})"},
  };
  EXPECT_EQ(testing::tree(fixture.program), expected);
}

// Each kind writes only its own field: the zero chunk length of Started does not appear, and
// Finished has no data at all. An unknown length becomes null.
TEST(UpdaterInstall, DownloadEventsAsThePageReadsThem) {
  EXPECT_EQ(download_event_json({DownloadEvent::Kind::Started, 1234, 0}).text(),
            R"({"event":"Started","data":{"contentLength":1234}})");
  EXPECT_EQ(download_event_json({DownloadEvent::Kind::Started, std::nullopt, 0}).text(),
            R"({"event":"Started","data":{"contentLength":null}})");
  EXPECT_EQ(download_event_json({DownloadEvent::Kind::Progress, std::nullopt, 16384}).text(),
            R"({"event":"Progress","data":{"chunkLength":16384}})");
  EXPECT_EQ(download_event_json({DownloadEvent::Kind::Finished, std::nullopt, 0}).text(),
            R"({"event":"Finished"})");
}

TEST(UpdaterInstall, ARefusedOrBrokenPackageLeavesTheProgramAsItWas) {
  struct Case {
    const char* name;
    std::function<void(ReleaseFixture&)> publish;
    const char* error_part;
    // Tells a refusal made from the feed alone, before any download, from one that needs the
    // package or the host's answer for it.
    bool package_fetched;
  };
  const Case cases[] = {
      {"tampered package",
       [](ReleaseFixture& f) {
         std::string tampered = f.package;
         // The tar header fills bytes 0 to 511, so 700 is content byte 188, where flipping the
         // lowest bit turns an `n` into an `o`. The length and the header stay valid, leaving the
         // signature to catch it.
         tampered[700] ^= 1;  // inside the first file's bytes
         f.publish("5.11.0", f.signer.sign(f.package), {200, tampered});
       },
       "the update package does not match its signature", true},
      {"signed with another key",
       [](ReleaseFixture& f) { f.publish("5.11.0", testing::MinisignSigner().sign(f.package)); },
       "the update was signed with key", false},
      {"download cut short",
       [](ReleaseFixture& f) {
         ServedAnswer cut{200, f.package};
         cut.cut_after = f.package.size() / 2;
         f.publish("5.11.0", f.signer.sign(f.package), cut);
       },
       "bytes remaining to read", true},
      {"package missing on the host",
       [](ReleaseFixture& f) {
         f.publish("5.11.0", f.signer.sign(f.package));
         // Must follow publish, which has just put the package at this path; the later answer
         // replaces it.
         f.server.serve(std::string(PACKAGE_PATH), {404, "não há"});
       },
       "404", true},
      {"signed package that climbs out of the program's folder",
       [](ReleaseFixture& f) {
         // Replaced before signing and publishing, so the signature is valid and the entry's path
         // is the only reason to refuse.
         f.package = testing::tar_archive(
             {{"quorvane-desktop", "programa 5.11.0"}, {"../fora.txt", "escapou"}});
         f.publish("5.11.0", f.signer.sign(f.package));
       },
       "the path `../fora.txt` leaves the program's folder", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new fixture for each case, so neither the recorded requests nor the files carry over from
    // the one before.
    ReleaseFixture fixture;
    c.publish(fixture);
    Updater updater(fixture.options());
    auto installed = updater.download_and_install(fixture.found_update(), [](auto&) {});
    ASSERT_FALSE(installed);
    EXPECT_NE(installed.error().find(c.error_part), std::string::npos) << installed.error();
    EXPECT_EQ(fixture.package_requested(), c.package_fetched);
    // The old files, and nothing left of the attempt: no staging folder, no partial package.
    EXPECT_EQ(testing::tree(fixture.program), fixture.old_tree);
    // `../fora.txt` would land beside the program folder, where the tree comparison does not look.
    EXPECT_FALSE(fs::exists(fixture.dir.path() / "fora.txt"));
  }
}

TEST(UpdaterInstall, RefusesAPackageAddressThatIsNotHttps) {
  ReleaseFixture fixture;
  fixture.publish_signed();
  AvailableUpdate update = fixture.found_update();
  // Changed after a successful check, so the install has to test the address itself instead of
  // relying on the check.
  update.package.url = "http://127.0.0.1:9/pacote.tar";
  auto installed = Updater(fixture.options()).download_and_install(update, [](auto&) {});
  ASSERT_FALSE(installed);
  EXPECT_EQ(installed.error(), "`http://127.0.0.1:9/pacote.tar` is not an https: address");
  EXPECT_EQ(testing::tree(fixture.program), fixture.old_tree);
}

TEST(UpdaterInstall, OneInstallAtATime) {
  ReleaseFixture fixture;
  ServedAnswer slow{200, fixture.package};
  // Holds the first install inside its download long enough for the second call to overlap it.
  slow.delay = std::chrono::milliseconds(1500);
  fixture.publish("5.11.0", fixture.signer.sign(fixture.package), slow);
  Updater updater(fixture.options());
  const AvailableUpdate update = fixture.found_update();
  // The lambda borrows `updater`, `update` and `fixture`. The future is declared after them and
  // its destructor waits for the thread, so even a failed assertion cannot end the test while they
  // are in use.
  auto first = std::async(std::launch::async,
                          [&] { return updater.download_and_install(update, [](auto&) {}); });
  while (!fixture.package_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  // Called only once the host has seen the package request, so the first install is surely under
  // way. The second is refused at once instead of waiting, and the first must still finish
  // normally.
  auto second = updater.download_and_install(update, [](auto&) {});
  ASSERT_FALSE(second);
  EXPECT_EQ(second.error(), "an update is already being installed");
  auto installed = first.get();
  ASSERT_TRUE(installed) << installed.error();
  EXPECT_EQ(testing::read_file(fixture.program / "Quorvane-Credencial.exe"), "ajudante 5.11.0");
}

}  // namespace
}  // namespace qv
