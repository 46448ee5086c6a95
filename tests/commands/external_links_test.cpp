/*
 * Checks the two commands that hand something to the desktop: an https address for the browser and
 * a local folder. Most tests pass a RecordingOpener, which replaces only the last step of the real
 * opener, so its list holds the exact URIs the desktop would receive and an empty list proves that
 * a refusal came before the hand-over. One test sends the commands through the dispatcher with
 * JSON arguments. The last uses the real Opener with private desktop settings and waits for a
 * small script to write down what it was given.
 */
#include "commands/external_links.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "dispatch/dispatcher.h"
#include "platform/opener.h"
#include "support/recording_call.h"
#include "support/temp_files.h"
#include "support/test_app.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// Text that does not parse as a URL gets the first message; a URL that parses but is not on the
// allowed list gets the second.
constexpr char kInvalidUrl[] = "URL externa inválida.";
constexpr char kNotAllowed[] = "Este endereço externo não é permitido pelo Quorvane.";
// Covers whatever cannot be resolved to something on disk; the next message is for a path that
// does resolve, but to something other than a folder.
constexpr char kFolderMissing[] = "A pasta local não existe ou não pode ser acessada.";
constexpr char kNotAFolder[] = "O caminho escolhido não é uma pasta.";

// The real opener up to the hand-over, which it records instead of starting a handler.
class RecordingOpener : public Opener {
 public:
  // Returns a copy made under the lock, so a test can read it while a launch on another thread
  // adds to the list.
  std::vector<std::string> uris() {
    std::lock_guard lock(mutex_);
    return uris_;
  }
  // Takes no lock, so call it before the opener is handed to a command. The failure then applies
  // to every later launch.
  void fail_with(std::string description) { failure_ = std::move(description); }

 protected:
  tl::expected<void, std::string> launch_default_for_uri(const std::string& uri) override {
    std::lock_guard lock(mutex_);
    // Recorded before the failure is returned, so a launch that fails is listed too.
    uris_.push_back(uri);
    if (failure_) return tl::unexpected(*failure_);
    return {};
  }

 private:
  std::mutex mutex_;
  std::vector<std::string> uris_;
  std::optional<std::string> failure_;
};

// Turns both outcomes into one string, so an unexpected success shows up as "<success>" in a
// failed comparison and error() is never read on a success.
std::string message(const CommandResult<Json>& result) {
  return result ? std::string("<success>") : result.error().message();
}

TEST(OpenExternalUrl, OpensTheSerialisationOfAllowedHttpsAddresses) {
  struct Case {
    const char* name;
    const char* input;
    const char* opened;
  };
  const Case cases[] = {
      {"assistant", "https://claude.ai/new", "https://claude.ai/new"},
      {"notes", "https://obsidian.md", "https://obsidian.md/"},
      {"git", "https://gitforwindows.org/", "https://gitforwindows.org/"},
      {"panel page", "https://app.quorvane.com.br/privacy", "https://app.quorvane.com.br/privacy"},
      {"marketplace authorisation", "https://auth.mercadolivre.com.br/authorization?a=1&b=2",
       "https://auth.mercadolivre.com.br/authorization?a=1&b=2"},
      {"marketplace listing", "https://produto.mercadolivre.com.br/MLB-1234-cadeira-_JM",
       "https://produto.mercadolivre.com.br/MLB-1234-cadeira-_JM"},
      {"marketplace site", "https://www.mercadolivre.com.br/p/MLB123",
       "https://www.mercadolivre.com.br/p/MLB123"},
      {"upper case scheme and host", "HTTPS://APP.Quorvane.COM.BR/Terms",
       "https://app.quorvane.com.br/Terms"},
      {"port, path, query and fragment kept", " https://claude.ai:8443/a b?q=ç#frag\n",
       "https://claude.ai:8443/a%20b?q=%C3%A7#frag"},
      {"default port dropped", "https://obsidian.md:443/x", "https://obsidian.md/x"},
      {"percent-encoded host letters", "https://%63laude.ai/", "https://claude.ai/"},
      {"tabs and newlines inside are dropped", "https://clau\tde.ai/\n", "https://claude.ai/"},
      {"full-width letters map to the host", "https://ｃｌａｕｄｅ.ai/", "https://claude.ai/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new opener for each case, so the comparison below also proves that exactly one address was
    // opened.
    RecordingOpener opener;
    auto result = open_external_url(opener, c.input);
    ASSERT_TRUE(result.has_value()) << message(result);
    EXPECT_EQ(*result, Json(nullptr));
    EXPECT_EQ(opener.uris(), std::vector<std::string>{c.opened});
  }
}

TEST(OpenExternalUrl, RefusesBeforeOpening) {
  struct Case {
    const char* name;
    const char* input;
    const char* error;
  };
  const Case cases[] = {
      {"bare host name", "claude.ai", kInvalidUrl},
      {"empty", "  ", kInvalidUrl},
      {"scheme only", "https://", kInvalidUrl},
      {"bad port", "https://claude.ai:99999/", kInvalidUrl},
      {"bad IDN", "https://xn--a.claude.ai/", kInvalidUrl},
      {"http", "http://claude.ai/", kNotAllowed},
      {"user name", "https://me@claude.ai/", kNotAllowed},
      {"password", "https://:pw@claude.ai/", kNotAllowed},
      {"sub-domain", "https://www.claude.ai/", kNotAllowed},
      {"ends with an allowed name", "https://evilclaude.ai/", kNotAllowed},
      {"another marketplace host", "https://lista.mercadolivre.com.br/x", kNotAllowed},
      {"allowed name as a prefix", "https://claude.ai.example.com/", kNotAllowed},
      {"trailing dot", "https://claude.ai./", kNotAllowed},
      {"parent domain of an allowed host", "https://mercadolivre.com.br/", kNotAllowed},
      {"allowed host in the path", "https://example.com/claude.ai", kNotAllowed},
      {"allowed host as user name", "https://claude.ai@example.com/", kNotAllowed},
      {"IP address", "https://127.0.0.1/", kNotAllowed},
      {"other scheme", "wss://claude.ai/", kNotAllowed},
      {"opaque host of a non-special scheme", "web+x://claude.ai/", kNotAllowed},
      {"no host", "mailto:someone@claude.ai", kNotAllowed},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingOpener opener;
    EXPECT_EQ(message(open_external_url(opener, c.input)), c.error);
    EXPECT_TRUE(opener.uris().empty());
  }
}

// Five spellings of one folder must all give the same URI, so links and dot segments have to be
// resolved before the URI is built.
TEST(OpenLocalFolder, OpensTheCanonicalFolder) {
  testing::TempDir temp;
  const fs::path folder = temp.path() / "pasta com espaço";
  fs::create_directories(folder / "dentro");
  fs::create_directory_symlink(folder, temp.path() / "atalho");
  // Only the last segment is escaped by hand. This relies on the temporary folder's own path being
  // canonical already and having no characters that need escaping.
  const std::string folder_uri = "file://" + temp.path().string() + "/pasta%20com%20espa%C3%A7o";
  // fs::relative resolves dots and links itself, so "dentro/.." is already gone from this text.
  // What remains to be tested is that the command starts from the current folder.
  const std::string relative = fs::relative(folder / "dentro" / "..", fs::current_path()).string();

  struct Case {
    const char* name;
    std::string input;
  };
  // The bytes C2 A0 are a no-break space in UTF-8, so trimming has to cover more than ASCII white
  // space. Appending an empty path is what adds the trailing slash.
  const Case cases[] = {
      {"absolute", folder.string()},
      {"white space around", " \t" + folder.string() + "\xC2\xA0\n"},
      {"link to the folder", (temp.path() / "atalho").string()},
      {"dot segments and trailing slash", (folder / "dentro" / ".." / "").string()},
      {"relative to the current folder", relative},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingOpener opener;
    auto result = open_local_folder(opener, c.input);
    ASSERT_TRUE(result.has_value()) << message(result);
    EXPECT_EQ(*result, Json(nullptr));
    EXPECT_EQ(opener.uris(), std::vector<std::string>{folder_uri});
  }
}

TEST(OpenLocalFolder, RefusesWhatIsNotAnExistingFolder) {
  testing::TempDir temp;
  const fs::path file = temp.path() / "nota.txt";
  std::ofstream(file) << "x";
  fs::create_symlink(file, temp.path() / "link-to-file");
  // The target is never created; create_symlink does not check for it, which leaves a link that
  // leads nowhere.
  fs::create_symlink(temp.path() / "gone", temp.path() / "dangling");

  struct Case {
    const char* name;
    std::string input;
    const char* error;
  };
  // The bytes E3 80 80 are an ideographic space, so that input is empty once trimmed. A path below
  // a file counts as missing, not as a non-folder. The length 12 is the NUL plus the eleven
  // characters of "/nao-existe"; without it the string would end at the NUL.
  const Case cases[] = {
      {"empty", "", kFolderMissing},
      {"only white space", " \xE3\x80\x80 ", kFolderMissing},
      {"missing", (temp.path() / "nao-existe").string(), kFolderMissing},
      {"missing parent", (temp.path() / "a" / "b").string(), kFolderMissing},
      {"dangling link", (temp.path() / "dangling").string(), kFolderMissing},
      {"below a file", (file / "x").string(), kFolderMissing},
      {"file", file.string(), kNotAFolder},
      {"link to a file", (temp.path() / "link-to-file").string(), kNotAFolder},
      // The system would see only the folder named before the NUL.
      {"a NUL after an existing folder", temp.path().string() + std::string("\0/nao-existe", 12),
       kFolderMissing},
      {"a NUL at the end", temp.path().string() + std::string(1, '\0'), kFolderMissing},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RecordingOpener opener;
    EXPECT_EQ(message(open_local_folder(opener, c.input)), c.error);
    EXPECT_TRUE(opener.uris().empty());
  }
}

// Each command puts its own sentence before the opener's description, so one failure set on the
// opener yields two different messages.
TEST(ExternalLinks, OpenerFailureCarriesItsDescription) {
  testing::TempDir temp;
  RecordingOpener opener;
  opener.fail_with("Nenhum aplicativo registrado");
  EXPECT_EQ(message(open_external_url(opener, "https://claude.ai/")),
            "Não foi possível abrir o navegador: Nenhum aplicativo registrado");
  EXPECT_EQ(message(open_local_folder(opener, temp.path().string())),
            "Não foi possível abrir a pasta: Nenhum aplicativo registrado");
}

// Through the real dispatcher, as the page calls them.
TEST(ExternalLinks, ConnectedToTheDispatcher) {
  testing::TestApp services;
  RecordingOpener opener;
  // The app keeps only a pointer. The opener is declared before the dispatcher and is therefore
  // destroyed after it.
  services.app().opener = &opener;
  Dispatcher dispatcher(services.app());
  connect_link_commands(dispatcher);
  testing::TempDir temp;

  // The recorder is shared with the call, because the answer may come after invoke_handler
  // returns. If none comes, a default Answer is used and the empty optional is never read.
  auto call = [&](const std::string& name, Json args) {
    auto recorder = std::make_shared<testing::Recorder>();
    EXPECT_TRUE(dispatcher.invoke_handler(testing::make_call(name, std::move(args), recorder)));
    return recorder->wait().value_or(testing::Answer{});
  };

  auto opened = call("open_external_url", {{"url", "https://Auth.MercadoLivre.com.br/x"}});
  EXPECT_TRUE(opened.ok);
  EXPECT_EQ(opened.value, Json(nullptr));
  // The extra key must be ignored, not refused.
  auto folder = call("open_local_folder", {{"path", temp.path().string()}, {"extra", 1}});
  EXPECT_TRUE(folder.ok);
  EXPECT_EQ(folder.value, Json(nullptr));
  EXPECT_EQ(opener.uris(), (std::vector<std::string>{"https://auth.mercadolivre.com.br/x",
                                                     "file://" + temp.path().string()}));

  auto refused = call("open_external_url", {{"url", "http://claude.ai"}});
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.value, Json({{"message", kNotAllowed}}));
  // An argument error arrives as a bare string, while the refusal above is an object with a
  // message. A caller has to cope with both shapes.
  auto missing = call("open_local_folder", Json::object());
  EXPECT_FALSE(missing.ok);
  EXPECT_EQ(missing.value,
            Json("invalid args `path` for command `open_local_folder`: command open_local_folder "
                 "missing required key path"));
}

// Gives an empty string while the file does not exist yet, which lets the polling loop below call
// it before the handler has written anything.
std::string read_file(const fs::path& path) {
  std::ifstream in(path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

// The real hand-over: the desktop's default handlers come from a private XDG configuration whose
// only handler records what it was given.
TEST(ExternalLinks, RealHandOverStartsTheDefaultHandler) {
  testing::TempDir temp;
  const fs::path applications = temp.path() / "data" / "applications";
  const fs::path config = temp.path() / "config";
  const fs::path record = temp.path() / "opened.txt";
  fs::create_directories(applications);
  fs::create_directories(config);
  // Stays empty: it takes the place of the system-wide data and configuration folders, so handlers
  // installed on the machine cannot be chosen.
  fs::create_directories(temp.path() / "empty");
  const fs::path script = temp.path() / "record.sh";
  // Appends one line per start, because each opening runs the script anew and the second must not
  // erase the first.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" << record.string() << "'\n";
  fs::permissions(script, fs::perms::owner_all);
  // This entry declares what the recorder can open, and the list written next makes it the default
  // for both types. The name after each "=" there must match this file's name.
  std::ofstream(applications / "qv-recorder.desktop")
      << "[Desktop Entry]\nType=Application\nName=Recorder\nExec=" << script.string()
      << " %u\nMimeType=x-scheme-handler/https;inode/directory;\nNoDisplay=true\n";
  std::ofstream(config / "mimeapps.list")
      << "[Default Applications]\nx-scheme-handler/https=qv-recorder.desktop\n"
      << "inode/directory=qv-recorder.desktop\n";
  // GIO reads these on its first use in the process, which is this test's.
  setenv("XDG_DATA_HOME", (temp.path() / "data").c_str(), 1);
  setenv("XDG_DATA_DIRS", (temp.path() / "empty").c_str(), 1);
  setenv("XDG_CONFIG_HOME", config.c_str(), 1);
  setenv("XDG_CONFIG_DIRS", (temp.path() / "empty").c_str(), 1);
  // Desktop-specific default lists, named after this variable, would otherwise be looked up before
  // the plain mimeapps.list.
  unsetenv("XDG_CURRENT_DESKTOP");

  const fs::path folder = temp.path() / "pasta";
  fs::create_directory(folder);
  Opener opener;
  ASSERT_EQ(message(open_external_url(opener, "https://claude.ai/a b")), "<success>");
  ASSERT_EQ(message(open_local_folder(opener, folder.string())), "<success>");

  std::string opened;
  // Waits at most 200 times 50 ms, or 10 seconds, and stops as soon as both lines are there.
  // Counting line breaks avoids reading a line that is only half written.
  for (int i = 0; i < 200 && std::count(opened.begin(), opened.end(), '\n') < 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    opened = read_file(record);
  }
  // The handler is started in the background, so the two may arrive in either order.
  EXPECT_NE(opened.find("https://claude.ai/a%20b\n"), std::string::npos) << opened;
  // Searches for the end of the line only, so it holds whether the handler receives a plain path
  // or a file URI.
  EXPECT_NE(opened.find(folder.string() + "\n"), std::string::npos) << opened;

  // Calls the opener directly, since open_external_url would refuse this scheme before reaching
  // it. Only the presence of a description is checked, not its wording.
  auto unhandled = opener.open("qv-no-handler:x");
  ASSERT_FALSE(unhandled.has_value());
  EXPECT_FALSE(unhandled.error().empty());
}

}  // namespace
}  // namespace qv
