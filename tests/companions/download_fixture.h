#pragma once
// What a download test needs: stand-in executables with their Brotli payloads, a release folder
// served by the stand-in release server, and a machine (folders, manager, task runtime) whose
// manifest points at that server and which trusts the test certificate authority; the download's
// failure texts, and a test fixture with both stand-ins published.

#include <brotli/encode.h>
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "companion_fixture.h"
#include "dispatch/error_value.h"
#include "platform/task_runtime.h"
#include "release_server.h"

namespace qv::testing {

inline std::string brotli_compress(const std::string& bytes) {
  std::size_t size = BrotliEncoderMaxCompressedSize(bytes.size());
  std::string out(size, '\0');
  if (!BrotliEncoderCompress(5, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                             reinterpret_cast<const std::uint8_t*>(bytes.data()), &size,
                             reinterpret_cast<std::uint8_t*>(out.data())))
    throw std::runtime_error("brotli compression failed");
  out.resize(size);
  return out;
}

// Like an executable, it compresses but not to nothing: noise between repeated runs.
inline std::string compressible_bytes(std::size_t size, unsigned seed) {
  std::string bytes = companion_bytes(size, seed);
  for (std::size_t i = 0; i < size; ++i)
    if ((i / 256) % 4 != 0) bytes[i] = static_cast<char>("MZ-quorvane-"[i % 12] + (i / 4096) % 3);
  return bytes;
}

struct StandIn {
  std::string key;
  std::string label;
  std::string exe;
  std::string executable;  // the released executable's bytes
  std::string payload;     // its Brotli payload

  std::string payload_name() const { return exe + ".br"; }

  nlohmann::ordered_json entry() const {
    return {{"key", key},
            {"label", label},
            {"exe", exe},
            {"sha256", sha256_of(executable)},
            {"bytes", executable.size()},
            {"payload", payload_name()},
            {"payloadSha256", sha256_of(payload)},
            {"payloadBytes", payload.size()}};
  }
};

// More than one writer buffer and one decoded block, so that both fill and flush on the way.
inline StandIn stand_in_importer() {
  StandIn s{"importer", "Componente de conexão", "Quorvane-Importador.exe",
            compressible_bytes(2 * 1024 * 1024 + 4099, 7), ""};
  s.payload = brotli_compress(s.executable);
  return s;
}

inline StandIn stand_in_brain() {
  StandIn s{"brain", "Brain local", "Quorvane-Brain.exe", compressible_bytes(96 * 1024, 8), ""};
  s.payload = brotli_compress(s.executable);
  return s;
}

inline constexpr char kReleasePath[] = "desktop/releases/5.10.1/";

inline std::string manifest_text(const std::string& base_url,
                                 const std::vector<nlohmann::ordered_json>& entries) {
  return nlohmann::ordered_json{
      {"version", "5.10.1"}, {"baseUrl", base_url}, {"companions", entries}}
      .dump(2);
}

// One authority for the whole test program.
inline const TestCertificates& test_certificates() {
  static TempDir folder;
  static const TestCertificates certificates = make_test_certificates(folder.path());
  return certificates;
}

// The release folder and the server that serves it.
struct Release {
  void publish(const std::string& name, const std::string& bytes) {
    write_file(folder.path() / kReleasePath / name, bytes);
  }
  void start(const std::vector<std::string>& faults = {}) {
    server = std::make_unique<ReleaseServer>(folder.path(), test_certificates(), faults);
  }
  std::string base_url() const { return server->url() + kReleasePath; }

  TempDir folder;
  std::unique_ptr<ReleaseServer> server;
};

// A machine that downloads from the stand-in release host.
struct Machine {
  explicit Machine(std::string manifest, bool trust_test_ca = true) : folders(std::move(manifest)) {
    folders.app.tasks = &tasks;
    if (trust_test_ca) folders.manager->downloads().extra_ca_file = test_certificates().ca;
  }
  ~Machine() { tasks.wait_idle(); }

  App& app() { return folders.app; }
  CompanionManager& manager() { return *folders.manager; }
  fs::path companions_dir() const { return folders.companions_dir(); }
  fs::path installed(const StandIn& s) const { return companions_dir() / s.exe; }
  // File names in the companions folder: what an attempt left behind.
  std::set<std::string> files() const {
    std::set<std::string> names;
    std::error_code error;
    for (const auto& item : fs::directory_iterator(companions_dir(), error))
      names.insert(item.path().filename().string());
    return names;
  }

  TaskRuntime tasks;
  CompanionFolders folders;
};

// Polls until the condition holds; false after the limit.
template <typename Condition>
bool eventually(Condition condition, std::chrono::seconds limit = std::chrono::seconds(30)) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return true;
}

// The two stand-ins, made once for the whole test program.
inline const StandIn& importer() {
  static const StandIn s = stand_in_importer();
  return s;
}
inline const StandIn& brain() {
  static const StandIn s = stand_in_brain();
  return s;
}

// "<success>", or the message the operation failed with.
inline std::string message_of(const CommandResult<void>& result) {
  return result ? "<success>" : result.error().message();
}

// A download failure text, with the companion's label in it.
inline std::string download_text(const char* pattern, const std::string& label) {
  return fmt::format(fmt::runtime(pattern), label);
}

inline constexpr char kStatusText[] =
    "Não foi possível baixar {} agora. Tente de novo em alguns minutos.";
inline constexpr char kConnectionText[] =
    "Não foi possível baixar {}. Verifique sua conexão com a internet e tente de novo.";
inline constexpr char kInterruptedText[] =
    "O download de {} foi interrompido antes do fim. Tente de novo.";
inline constexpr char kMismatchText[] =
    "O arquivo recebido de {} não confere com o esperado e foi descartado por segurança. Tente de "
    "novo.";
inline constexpr char kWriteText[] =
    "Não foi possível gravar {} neste computador. Verifique o espaço em disco e tente de novo.";
inline constexpr char kInUseText[] =
    "{} está em uso neste momento. Feche o Quorvane Desktop, abra de novo e tente outra vez.";

// Both stand-ins' payloads on the release host, and a manifest that names them there.
class ReleasedCompanions : public ::testing::Test {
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

}  // namespace qv::testing
