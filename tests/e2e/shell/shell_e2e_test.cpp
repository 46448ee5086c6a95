// The real program under a private X server, driven through WebKitWebDriver: the fixture page
// calls a program command, granted facility commands and refused ones through the injected
// bridge, and the answers are checked; the window's picture is kept as a test artefact.
#include <curl/curl.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "common/json.h"
#include "display_session.h"
#include "shell/base64.h"
#include "xtest_pointer.h"

namespace qv::e2e {
namespace {

namespace fs = std::filesystem;

// programs_in compares this path as it stands with the target of /proc/PID/exe, which the kernel
// gives with links resolved, so QV_BIN_DIR must not lead through a symbolic link.
const fs::path kProgram = fs::path(QV_BIN_DIR) / "quorvane-desktop-fixture";
const fs::path kDragSource = fs::path(QV_BIN_DIR) / "drag-source";
// With QV_BIN_DIR as /b/bin this is /b/test-artefacts, beside the programs. It lies outside the
// temporary home, so the driver's log and the screenshot outlast the run.
const fs::path kArtefacts = fs::path(QV_BIN_DIR).parent_path() / "test-artefacts";

// Binding with the port left at 0 makes the kernel choose an unused one; getsockname then writes
// that choice back into address, in network byte order, hence the ntohs.
int free_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

// A status of 0 means no HTTP answer came at all: the connection failed or the time ran out. A
// body that does not parse as JSON is left as a default Json, with the status still set.
struct Reply {
  long status = 0;
  Json body;
};

// Makes one blocking request on a handle of its own, so calls share no connection or state.
// Failures are not thrown: callers tell them by the status, which lets the start-up loop poll a
// driver that is not listening yet.
Reply http(const std::string& method, const std::string& url, const Json* body = nullptr,
           long timeout_seconds = 60) {
  CURL* curl = curl_easy_init();
  std::string received;
  std::string sent = body != nullptr ? write_json(*body) : "";
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, method.c_str());
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, timeout_seconds);
  // curl keeps only the pointer to this text, so sent has to stay alive and unchanged until
  // curl_easy_perform has returned.
  if (body != nullptr) curl_easy_setopt(curl, CURLOPT_POSTFIELDS, sent.c_str());
  // The unary plus turns the lambda into a plain function pointer. curl_easy_setopt takes variable
  // arguments, so nothing would convert a closure object for it.
  curl_easy_setopt(
      curl, CURLOPT_WRITEFUNCTION, +[](char* data, size_t size, size_t count, void* out) -> size_t {
        static_cast<std::string*>(out)->append(data, size * count);
        // Returning any other number than the bytes received would make curl abort the transfer.
        return size * count;
      });
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &received);
  Reply reply;
  if (curl_easy_perform(curl) == CURLE_OK) {
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.status);
    reply.body = parse_single_json(received).value_or(Json());
  }
  // The header list is borrowed by the handle during the transfer, so it can only be freed once
  // that is over.
  curl_slist_free_all(headers);
  curl_easy_cleanup(curl);
  return reply;
}

// One display, home, driver and browser session serve the whole suite, so what a test leaves in
// the page is there for the next one unless it navigates. The restart test ends the session for
// good and has to stay the last one defined: SetUp would fail for any test that ran after it.
class ShellEndToEnd : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    display_ = new VirtualDisplay();
    home_ = new TempFolder("qv-shell-e2e");
    const int port = free_port();
    driver_url_ = fmt::format("http://127.0.0.1:{}", port);
    // The driver starts the program with its own environment: a private home and the display.
    Environment environment = private_home(home_->path(), display_->display());
    fs::create_directories(kArtefacts);
    driver_ = new Child({"WebKitWebDriver", fmt::format("--port={}", port), "--host=127.0.0.1"},
                        environment, kArtefacts / "shell-webdriver.log");
    // The driver needs a moment before it listens. A refused connection returns at once with
    // status 0, so 600 rounds of 50 ms give it about 30 seconds, or longer if requests run into
    // their own limit of 2 seconds.
    for (int i = 0; i < 600; ++i) {
      if (http("GET", driver_url_ + "/status", nullptr, 2).status == 200) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // The driver launches this binary itself and passes it --automation, which makes the fixture
    // program allow automation and hand over its own view instead of opening another.
    const Json capabilities = {
        {"capabilities",
         {{"alwaysMatch",
           {{"webkitgtk:browserOptions",
             {{"binary", kProgram.string()}, {"args", Json::array({"--automation"})}}}}}}}};
    Reply session = http("POST", driver_url_ + "/session", &capabilities);
    // A failure is only recorded here; SetUp then fails every test with the driver's own answer as
    // the reason.
    if (session.status == 200)
      session_ = session.body["value"]["sessionId"].get<std::string>();
    else
      session_error_ = write_json(session.body);
  }

  static void TearDownTestSuite() {
    // The session is closed while the driver still runs to receive the request. After the restart
    // test session_ is empty and there is nothing to close.
    if (!session_.empty()) http("DELETE", session_url(""), nullptr, 10);
    // The driver goes first because it and the program it started use both the home and the
    // display. Deleting the Child signals its process group and waits for the driver, and only
    // then are the folder and the X server removed.
    delete driver_;
    delete home_;
    delete display_;
  }

  void SetUp() override {
    // A fatal failure in SetUp keeps the test body from running, so tests can rely on a live
    // session and a started page.
    ASSERT_FALSE(session_.empty()) << "no session: " << session_error_;
    ASSERT_TRUE(wait_for_fixture()) << "the fixture page did not start";
  }

  // The session can begin before the page's module script has run.
  static bool wait_for_fixture() {
    // About 30 seconds of sleeping at most. The comparison is with a JSON true, so a null or any
    // other answer simply leads to another round; the !! in the script makes sure the page's
    // answer is a boolean.
    for (int i = 0; i < 600; ++i) {
      if (run("return document.readyState === 'complete' && !!window.__fixtureResults;") == true)
        return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
  }

  // The path is added right after the session id: "/url" gives .../session/ID/url, and an empty
  // path addresses the session itself, as the DELETE in the teardown needs.
  static std::string session_url(const std::string& path) {
    return fmt::format("{}/session/{}{}", driver_url_, session_, path);
  }

  // Runs script in the page; it ends by calling its last argument with the result.
  static Json run_async(const std::string& script) {
    const Json request = {{"script", script}, {"args", Json::array()}};
    Reply reply = http("POST", session_url("/execute/async"), &request);
    // EXPECT is used since ASSERT needs a function returning void. After a failed request the test
    // goes on with whatever value the answer held, which is why callers check the shape before
    // they index.
    EXPECT_EQ(reply.status, 200) << write_json(reply.body);
    return reply.body["value"];
  }

  // For scripts that finish at once: the value is what the script returns. Anything that waits for
  // a promise has to go through run_async.
  static Json run(const std::string& script) {
    const Json request = {{"script", script}, {"args", Json::array()}};
    Reply reply = http("POST", session_url("/execute/sync"), &request);
    EXPECT_EQ(reply.status, 200) << write_json(reply.body);
    return reply.body["value"];
  }

  static inline VirtualDisplay* display_ = nullptr;
  static inline TempFolder* home_ = nullptr;
  static inline Child* driver_ = nullptr;
  static inline std::string driver_url_;
  // Empty when no session was opened or when the restart test has ended it.
  static inline std::string session_;
  static inline std::string session_error_;
};

TEST_F(ShellEndToEnd, TheFixturePageGetsEveryAnswerThroughTheBridge) {
  const Json results = run_async(
      "const done = arguments[arguments.length - 1];"
      "window.__fixtureResults.then((r) => done(r), (e) => done({ failed: String(e) }));");
  // A rejected promise arrives as an object with a failed member, not as an array, so this check
  // stops the test and prints the reason.
  ASSERT_TRUE(results.is_array()) << write_json(results);
  std::map<std::string, Json> by_name;
  // Indexed by name so that the checks do not depend on the order of the page's results. A name
  // the page did not report yields a default Json, which fails its comparison below.
  for (const Json& result : results) by_name[result["name"].get<std::string>()] = result;

  // A program command, through the dispatcher: the companions, none installed in this home.
  const Json& program = by_name["program"];
  EXPECT_TRUE(program["ok"].get<bool>()) << write_json(program);
  ASSERT_TRUE(program["value"].is_array()) << write_json(program);
  ASSERT_EQ(program["value"].size(), 2u);
  EXPECT_EQ(program["value"][0]["key"], "importer");
  EXPECT_EQ(program["value"][1]["key"], "brain");

  struct Expected {
    const char* name;
    bool ok;
    Json value;
  };
  const Expected expected[] = {
      {"unknown", false, "Command no_such_command not found"},
      {"version", true, "5.10.1"},
      {"zoom", true, nullptr},
      {"refused", false, "Command plugin:fs|read_file not allowed by ACL"},
      {"unavailable", false, "Command plugin:menu|new is not available in this shell"},
      {"writeOutsideDialog", false,
       "the path /tmp/quorvane-fixture was not chosen in a file dialog of this run"},
  };
  // A refused call carries its error text in value, the same member that holds a successful
  // result, so one comparison covers both kinds.
  for (const auto& e : expected) {
    SCOPED_TRACE(e.name);
    EXPECT_EQ(by_name[e.name]["ok"], e.ok);
    EXPECT_EQ(by_name[e.name]["value"], e.value);
  }
  // The refusal above is only an answer; this shows that the write did not happen either.
  EXPECT_FALSE(fs::exists("/tmp/quorvane-fixture"));
  EXPECT_EQ(by_name["channel"]["value"]["wire"], Json({{"__channel", 1}}));

  // The scheme is secure: the page keeps the browser's cryptography and storage. The inline
  // script ran through its hash; the page's own world cannot see the native message handler.
  const Json& page = by_name["page"]["value"];
  EXPECT_EQ(page["secureContext"], true);
  EXPECT_EQ(page["subtle"], "object");
  EXPECT_EQ(page["randomUUID"], "function");
  EXPECT_EQ(page["indexedDB"], "object");
  EXPECT_EQ(page["inlineScript"], "ran");
  EXPECT_EQ(page["shell"], Json({{"webviewLabel", "main"}, {"windowLabel", "main"}}));
  EXPECT_EQ(page["webkitHandlers"], "undefined");

  // The window as the user sees it, once the answers are painted.
  run_async(
      "const done = arguments[arguments.length - 1];"
      "requestAnimationFrame(() => requestAnimationFrame(() => done(null)));");
  // The two nested animation frames above matter: a callback runs before its own frame is painted,
  // so only the second one can know that the first frame was produced.
  Reply shot = http("GET", session_url("/screenshot"));
  ASSERT_EQ(shot.status, 200);
  // WebDriver sends the picture as base64 text. The first 8 decoded bytes must be the PNG
  // signature.
  auto png = decode_base64(shot.body["value"].get<std::string>());
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->substr(0, 8), "\x89PNG\r\n\x1a\n");
  std::ofstream(kArtefacts / "shell-window.png", std::ios::binary) << *png;

  Reply rect = http("GET", session_url("/window/rect"));
  EXPECT_EQ(rect.body["value"]["width"], 1280);
  EXPECT_EQ(rect.body["value"]["height"], 840);
}

TEST_F(ShellEndToEnd, ManyCallsAtOnceEachGetTheirOwnAnswerOnce) {
  const Json answers = run_async(
      "const done = arguments[arguments.length - 1];"
      "const bridge = window.__QUORVANE_BRIDGE__;"
      "const calls = [];"
      "for (let i = 0; i < 150; i++) {"
      "  calls.push(bridge.invoke(i % 3 === 0 ? 'companion_status' : i % 3 === 1 ?"
      "    'plugin:app|version' : 'nope_' + i).then((v) => ['ok', v], (e) => ['err', e]));"
      "}"
      "Promise.all(calls).then(done);");
  ASSERT_TRUE(answers.is_array()) << write_json(answers);
  // Each call was turned into a tagged pair whether it succeeded or failed, so Promise.all never
  // rejects early, and it keeps the order of its input: answer i belongs to call i.
  ASSERT_EQ(answers.size(), 150u);
  for (int i = 0; i < 150; ++i) {
    SCOPED_TRACE(i);
    const Json& answer = answers[i];
    // The remainder picks the call: 0 asks companion_status, 1 the version, 2 an unknown command.
    // For i = 2 the error must name nope_2; as each unknown name is unique, two swapped errors
    // would show.
    if (i % 3 == 0) {
      EXPECT_EQ(answer[0], "ok");
      EXPECT_EQ(answer[1].size(), 2u);
    } else if (i % 3 == 1) {
      EXPECT_EQ(answer, Json::array({"ok", "5.10.1"}));
    } else {
      EXPECT_EQ(answer, Json::array({"err", fmt::format("Command nope_{} not found", i)}));
    }
  }
}

TEST_F(ShellEndToEnd, ACallHoldingHalfAnEmojiIsAnswered) {
  // A text cut in the middle of a surrogate pair, as a length limit in the page might leave it.
  const Json answers = run_async(
      "const done = arguments[arguments.length - 1];"
      "const bridge = window.__QUORVANE_BRIDGE__;"
      "const half = '\\u{1F600}'.slice(0, 1);"
      "Promise.all(["
      "  bridge.invoke('chat_folder_scan', { path: 'pasta' + half }),"
      "  bridge.invoke('no_such_' + half),"
      "].map((p) => p.then((v) => ['ok', v], (e) => ['err', e]))).then(done);");
  ASSERT_TRUE(answers.is_array()) << write_json(answers);
  // The folder name has no leading slash, so the command turns it down with its own message: the
  // lone surrogate did not stop the call from getting there.
  EXPECT_EQ(answers[0],
            Json::array({"err", {{"message", "Escolha uma pasta pelo caminho completo."}}}));
  // Half of the pair D83D DE00 cannot be written in UTF-8, so it comes back as U+FFFD, whose bytes
  // are EF BF BD.
  EXPECT_EQ(answers[1], Json::array({"err", "Command no_such_\xEF\xBF\xBD not found"}));
}

TEST_F(ShellEndToEnd, ThePageStaysOnItsOwnOriginUnderItsPolicy) {
  // A script the policy names no hash for does not run.
  EXPECT_EQ(run("const s = document.createElement('script');"
                "s.textContent = 'window.__injected = 1'; document.head.append(s);"
                "return window.__injected === undefined;"),
            true);
  // The bridge object cannot be replaced by the page.
  EXPECT_EQ(run("try { window.__QUORVANE_BRIDGE__ = null; } catch (e) {}"
                "return typeof window.__QUORVANE_BRIDGE__.invoke;"),
            "function");

  // A screen's address loads the application (the router's history fallback).
  const Json screen = {{"url", "quorvane://localhost/vendas/123"}};
  // This loads a new document, so the fixture has to start afresh; without the wait below, the
  // scripts could run before its results exist.
  EXPECT_EQ(http("POST", session_url("/url"), &screen).status, 200);
  ASSERT_TRUE(wait_for_fixture());
  // The path stays /vendas/123 although the application's page is what was loaded, and the bridge
  // is present in the new document too.
  EXPECT_EQ(run("return [location.pathname, document.title, typeof window.__QUORVANE_BRIDGE__];"),
            Json::array({"/vendas/123", "Quorvane", "object"}));
  const Json after_reload = run_async(
      "const done = arguments[arguments.length - 1];"
      "window.__fixtureResults.then((r) => done(r.find((x) => x.name === 'version')));");
  EXPECT_EQ(after_reload["value"], "5.10.1");

  // Leaving the origin is refused: the page stays.
  run("location.href = 'https://example.com/'; return null;");
  // A navigation starts only after the script that asked for it has returned, so the page is given
  // time to leave before its address is read.
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(run("return location.origin + location.pathname;"), "quorvane://localhost/vendas/123");
}

// A loopback listener that only counts who connected to it.
class Listener {
 public:
  // Port 0 lets the kernel choose, and port() tells which one it was. A fixed port may be taken or
  // not permitted; that does not throw, so callers look at bound() first.
  explicit Listener(int port = 0) {
    // Without the non-blocking flag, connections() would hang in accept4 as soon as the queue was
    // empty.
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    // Lets a fixed port be bound again while connections of an earlier run still linger in
    // TIME_WAIT.
    const int yes = 1;
    ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port));
    bound_ = ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
             ::listen(fd_, 16) == 0;
    socklen_t length = sizeof address;
    ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
  }
  ~Listener() { ::close(fd_); }
  Listener(const Listener&) = delete;
  Listener& operator=(const Listener&) = delete;

  bool bound() const { return bound_; }
  int port() const { return port_; }
  // The connections that arrived since the last look.
  int connections() {
    // Nothing accepts in the background: the kernel completes connections and queues them until
    // this loop drains them. With two waiting it returns 2, and an immediate second call returns
    // 0.
    int count = 0;
    for (int client; (client = ::accept4(fd_, nullptr, nullptr, SOCK_NONBLOCK)) >= 0; ++count)
      ::close(client);
    return count;
  }
  // Proves the listener counts: one connection of our own.
  bool counts_a_connection() {
    // Call this after the check for zero, since it drains the queue. It demands exactly one
    // connection, so a stray one that came in meanwhile makes it false as well.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(port_));
    const bool connected =
        ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    // The pause lets the connection reach the queue. Closing our end first does not lose it, as
    // Linux still hands out a queued connection whose peer has gone.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return connected && connections() == 1;
  }

 private:
  int fd_ = -1;
  int port_ = 0;
  bool bound_ = false;
};

TEST_F(ShellEndToEnd, AMessageNestedFiftyThousandDeepIsRefusedAndTheProgramGoesOn) {
  // Sent past the page's bridge, as a hostile page could: the raw text of a call.
  const Json answers = run_async(
      "const done = arguments[arguments.length - 1];"
      "const seen = [];"
      "window.addEventListener('quorvane:answer', (e) => seen.push(JSON.parse(e.detail)));"
      "const deep = '['.repeat(50000) + ']'.repeat(50000);"
      "const send = (text) => window.dispatchEvent(new CustomEvent('quorvane:call', { detail: text "
      "}));"
      "send('{\"id\":900001,\"cmd\":\"chat_folder_scan\",\"args\":{\"path\":' + deep + '}}');"
      "send(deep);"
      "window.__QUORVANE_BRIDGE__.invoke('no_such_command').catch((e) => {"
      "  setTimeout(() => done([seen.filter((m) => m.id === 900001), e]), 200);"
      "});");
  ASSERT_TRUE(answers.is_array()) << write_json(answers);
  // The filter keeps each answer with this id, so the comparison also demands that there was
  // exactly one. The page waits 200 ms more after the last call, to catch a late second answer.
  EXPECT_EQ(answers[0], Json::array({{{"id", 900001},
                                      {"ok", false},
                                      {"value",
                                       "invalid args `path` for command `chat_folder_scan`: "
                                       "nested deeper than 256 levels"}}}));
  // An ordinary call made after both deep messages still gets its usual answer, which shows that
  // the program survived them.
  EXPECT_EQ(answers[1], "Command no_such_command not found");
}

TEST_F(ShellEndToEnd, ErrorAnswersOfTheSchemeAreUnderThePolicyToo) {
  // A frame of an error answer is a document of the page's own origin: without the policy a
  // script could run there with the bridge one parent away.
  for (const char* path : {"/%zz", "/%2", "/%00"}) {
    // The three paths are an escape with no hex digits, one cut short and one for a NUL byte. In
    // the script below, doubled braces are fmt's way to write a single one.
    SCOPED_TRACE(path);
    const Json outcome =
        run_async(fmt::format("const done = arguments[arguments.length - 1];"
                              "const frame = document.createElement('iframe');"
                              "frame.onload = () => {{"
                              "  try {{ done(['ran', frame.contentWindow.eval('1 + 1')]); }}"
                              "  catch (e) {{ done(['refused', e.name]); }}"
                              "  finally {{ frame.remove(); }}"
                              "}};"
                              "frame.src = '{}'; document.body.append(frame);",
                              path));
    // EvalError is what a content policy raises when it blocks eval. A SecurityError would mean
    // that the frame had another origin and that the policy was never put to the test.
    EXPECT_EQ(outcome, Json::array({"refused", "EvalError"}));
  }
}

TEST_F(ShellEndToEnd, NothingConnectsOutOfTheWindowBeforeOrWithoutANavigation) {
  // Two listeners keep the causes apart: one is named only by the link hints, the other only by
  // the anchor that gets clicked.
  Listener hinted;
  Listener clicked;
  ASSERT_TRUE(hinted.bound() && clicked.bound());
  run(fmt::format(
      "for (const [rel, href] of [['preconnect', 'http://127.0.0.1:{0}/'],"
      "    ['dns-prefetch', 'http://127.0.0.1:{0}/'], ['prefetch', 'http://127.0.0.1:{0}/a'],"
      "    ['preload', 'http://127.0.0.1:{0}/b']]) {{"
      "  const link = document.createElement('link'); link.rel = rel; link.href = href;"
      "  if (rel === 'preload') link.as = 'fetch';"
      "  document.head.append(link);"
      "}}"
      "const a = document.createElement('a'); a.id = 'outside'; a.textContent = 'fora';"
      "a.href = 'http://127.0.0.1:{1}/x'; a.style = 'display:block;padding:20px';"
      "document.body.prepend(a); return null;",
      hinted.port(), clicked.port()));
  const Json by_css = {{"using", "css selector"}, {"value", "#outside"}};
  Reply element = http("POST", session_url("/element"), &by_css);
  ASSERT_EQ(element.status, 200) << write_json(element.body);
  // WebDriver returns an element as an object with one member, whose fixed key is set by the
  // standard; taking the first member's value spares spelling that key out.
  const std::string id = element.body["value"].begin().value().get<std::string>();
  // WebDriver expects a JSON object as the body of a POST even when the command has no parameters.
  const Json nothing = Json::object();
  http("POST", session_url(fmt::format("/element/{}/click", id)), &nothing);
  // Hints and clicks act in the background, so a count of zero means something only after a fair
  // wait.
  std::this_thread::sleep_for(std::chrono::milliseconds(2000));
  EXPECT_EQ(run("return location.origin;"), "quorvane://localhost");
  // Both zero counts come before the proofs below, which make connections of their own. The proofs
  // then show that the zeros were not due to a deaf listener.
  EXPECT_EQ(hinted.connections(), 0);
  EXPECT_EQ(clicked.connections(), 0);
  EXPECT_TRUE(hinted.counts_a_connection());
  EXPECT_TRUE(clicked.counts_a_connection());
}

TEST_F(ShellEndToEnd, TheBridgesNamedHostNeverReachesLoopback) {
  // The policy admits connections to the bridge's host, which here would be 127.0.0.1:80.
  Listener http_port(80);
  // A port below 1024 usually needs a privilege, and a local web server may already hold it; in
  // both cases there is nothing to observe, so the test is skipped.
  if (!http_port.bound()) GTEST_SKIP() << "port 80 of 127.0.0.1 cannot be taken here";
  const Json outcome = run_async(
      "const done = arguments[arguments.length - 1];"
      "const tries = ['http://ipc.localhost/probe', 'http://IPC.localhost./x?y=1',"
      "  'http://user@ipc.localhost:80/z'].map((url) => fetch(url).then("
      "    (r) => 'answered ' + r.status, (e) => e.name));"
      "Promise.all(tries).then(done);");
  // fetch rejects with a TypeError when a request is blocked or fails. The three spellings vary
  // the case, add a trailing dot, and add a user name with an explicit port, so a plain text match
  // on the host would miss some.
  EXPECT_EQ(outcome, Json::array({"TypeError", "TypeError", "TypeError"}));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  EXPECT_EQ(http_port.connections(), 0);
  EXPECT_TRUE(http_port.counts_a_connection());
}

// Reads the whole file anew at each call, so it can be polled while another process writes. A file
// that does not exist yet reads as empty and gives false.
bool file_says(const fs::path& path, const std::string& word) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str().find(word) != std::string::npos;
}

TEST_F(ShellEndToEnd, FilesDroppedOnTheWindowReachThePageAsFiles) {
  XTestPointer pointer(display_->display());
  ASSERT_TRUE(pointer.usable()) << "the display has no XTest";
  // The accents, spaces and quotes have to survive the trip through an escaped file URI and back
  // into the name the page sees.
  const fs::path notes = home_->path() / "notas da reunião.txt";
  const fs::path sheet = home_->path() / "planilha \"final\" d'abril.csv";
  std::ofstream(notes, std::ios::binary) << "pauta: preços\n";
  std::ofstream(sheet, std::ios::binary) << "a;b\n1;2\n";
  // As the chat's attachments take them: the files of the drop event.
  run("window.__drops = [];"
      "document.addEventListener('dragover', (e) => e.preventDefault());"
      "document.addEventListener('drop', (e) => {"
      "  e.preventDefault();"
      "  const types = [...e.dataTransfer.types];"
      "  const files = [...e.dataTransfer.files];"
      "  Promise.all(files.map((f) => f.text().then((text) => ({"
      "    file: f instanceof File, name: f.name, type: f.type, size: f.size, text }))))"
      "    .then((list) => window.__drops.push({ types, files: list }));"
      "});"
      "return null;");

  const fs::path said = home_->path() / "drag-source.log";
  // The drag source gets the ordinary environment with only the display changed. Its output goes
  // to a file, where the word ready can be looked for without blocking on a pipe.
  Child source({kDragSource.string(), notes.string(), sheet.string()},
               Environment().set("DISPLAY", display_->display()).unset("WAYLAND_DISPLAY"), said);
  bool ready = false;
  // The assignment inside the condition ends the loop as soon as the word appears; 200 rounds of
  // 50 ms wait about 10 seconds.
  for (int i = 0; i < 200 && !(ready = file_says(said, "ready")); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  ASSERT_TRUE(ready) << "the drag source did not show";

  Reply rect = http("GET", session_url("/window/rect"));
  ASSERT_EQ(rect.status, 200) << write_json(rect.body);
  // The drop point is the middle of the window: for a width of 1280 that is x + 640, for a height
  // of 840 it is y + 420.
  const int x = rect.body["value"]["x"].get<int>() + rect.body["value"]["width"].get<int>() / 2;
  const int y = rect.body["value"]["y"].get<int>() + rect.body["value"]["height"].get<int>() / 2;
  // The source window is 200 by 200 at the top left corner of the screen, so (100, 100) presses in
  // its middle.
  pointer.drag(100, 100, x, y);
  // The source quits when its drag ends. The check is on the optional itself, so an exit status of
  // 0 counts as true and only running out of time fails.
  EXPECT_TRUE(source.wait_for(std::chrono::seconds(10))) << "the drag did not end";

  Json drops;
  // The page reads the files through promises and records the drop only when all the texts are
  // there, so the list may still be empty just after the drag.
  for (int i = 0; i < 100; ++i) {
    drops = run("return window.__drops;");
    if (drops.is_array() && !drops.empty()) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Sizes are in bytes: "pauta: preços" with its line break has 14 characters, but ç takes two
  // bytes in UTF-8, which makes 15.
  const Json expected = {{"types", {"Files"}},
                         {"files",
                          {{{"file", true},
                            {"name", "notas da reunião.txt"},
                            {"type", "text/plain"},
                            {"size", 15},
                            {"text", "pauta: preços\n"}},
                           {{"file", true},
                            {"name", "planilha \"final\" d'abril.csv"},
                            {"type", "text/csv"},
                            {"size", 8},
                            {"text", "a;b\n1;2\n"}}}}};
  // Comparing with an array of one also shows that a single drop was not delivered twice.
  EXPECT_EQ(drops, Json::array({expected}));
  // The drop did not replace the page.
  EXPECT_EQ(run("return location.origin;"), "quorvane://localhost");
}

// Processes of the fixture program that run with this suite's private home.
std::vector<pid_t> programs_in(const fs::path& home) {
  std::vector<pid_t> found;
  // Compared with whole entries, so a home whose path merely begins with this one does not match.
  const std::string marker = "HOME=" + home.string();
  for (const auto& entry : fs::directory_iterator("/proc")) {
    const std::string name = entry.path().filename().string();
    // Only the folders of /proc named by a number are processes. The cast is needed because
    // isdigit is undefined for negative char values.
    if (name.empty() || !std::isdigit(static_cast<unsigned char>(name[0]))) continue;
    // A process may end during the scan or belong to another user. With the error code the read
    // then gives an empty path instead of throwing, and the entry is passed over.
    std::error_code error;
    if (fs::read_symlink(entry.path() / "exe", error) != kProgram) continue;
    std::ifstream in(entry.path() / "environ", std::ios::binary);
    std::string variable;
    // The entries in environ are separated by NUL bytes, not by line breaks.
    while (std::getline(in, variable, '\0')) {
      if (variable == marker) {
        found.push_back(std::stoi(name));
        break;
      }
    }
  }
  return found;
}

TEST_F(ShellEndToEnd, RestartEndsTheProgramAndStartsItAgain) {
  const auto before = programs_in(home_->path());
  ASSERT_EQ(before.size(), 1u);
  // The page goes away with the program, so the driver's answer to this script does not matter.
  const Json request = {
      {"script", "window.__QUORVANE_BRIDGE__.invoke('plugin:process|restart'); return null;"},
      {"args", Json::array()}};
  http("POST", session_url("/execute/sync"), &request, 10);
  std::vector<pid_t> after;
  // During the change there may be no process or two for a moment, so the loop waits until exactly
  // one is left and its id is new.
  for (int i = 0; i < 300; ++i) {
    after = programs_in(home_->path());
    if (after.size() == 1 && after[0] != before[0]) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_EQ(after.size(), 1u) << "the old program did not end, or no new one started";
  // After a timeout the old program could still be the only one; the size check alone would accept
  // that.
  EXPECT_NE(after[0], before[0]);
  // The new program is no child of the driver's: end it here.
  ::kill(after[0], SIGTERM);
  // The session belonged to the program that ended, so the teardown must not try to close it.
  session_.clear();
}

}  // namespace
}  // namespace qv::e2e
