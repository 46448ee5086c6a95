// A stand-in for the companion executables. It records how it was started and plays a script
// that the test chose, so the program's side of the companion contract can be tested against a
// real child process.
//
// Script: the JSON file "<argv[0]>.script.json" (none: record and exit 0).
//   "stdin_lines": N       read N LF-ended lines from standard input first (default 0)
//   "stdin_peek_ms": M     then watch standard input M ms: "open" (nothing came), "eof" or "more"
//   "steps": [...]         in order: {"out": text}, {"err": text}, {"out_hex": hex},
//                          {"err_hex": hex}, {"sleep_ms": n}, {"close_stdin": true},
//                          {"wait_for_file": path, "limit_ms": n} (linger until the file exists)
//   "exit": code           the exit code (default 0)
//   "signal": number       end by this signal instead of exiting
// Record: "<argv[0]>.runs/<pid>.json", written after standard input is read and before the
// steps: pid, args, bridge (QUORVANE_CREDENTIAL_BRIDGE_PATH or null), environment, stdin,
// stdin_hex, stdin_state, fds (the descriptors open in this process).

#include <dirent.h>
#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

extern char** environ;

namespace {

using Json = nlohmann::json;

std::string to_hex(const std::string& bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char c : bytes) {
    hex.push_back(digits[c >> 4]);
    hex.push_back(digits[c & 15]);
  }
  return hex;
}

std::string from_hex(const std::string& hex) {
  std::string bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

void write_all(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t wrote = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote <= 0) return;
    done += static_cast<std::size_t>(wrote);
  }
}

std::string read_lines(int count) {
  std::string bytes;
  char c;
  while (count > 0 && ::read(0, &c, 1) == 1) {
    bytes.push_back(c);
    if (c == '\n') --count;
  }
  return bytes;
}

std::string peek_stdin(int ms) {
  pollfd ready{0, POLLIN, 0};
  if (poll(&ready, 1, ms) <= 0) return "open";
  char c;
  return ::read(0, &c, 1) == 0 ? "eof" : "more";
}

Json open_fds() {
  Json fds = Json::array();
  DIR* dir = opendir("/proc/self/fd");
  if (dir == nullptr) return fds;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    const int fd = std::atoi(entry->d_name);
    if (fd != dirfd(dir)) fds.push_back(fd);
  }
  closedir(dir);
  std::sort(fds.begin(), fds.end());
  return fds;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string self = argv[0];
  Json script = Json::object();
  if (std::ifstream file(self + ".script.json"); file) {
    std::stringstream text;
    text << file.rdbuf();
    script = Json::parse(text.str());
  }

  const std::string input = read_lines(script.value("stdin_lines", 0));
  const int peek_ms = script.value("stdin_peek_ms", 0);
  const std::string stdin_state = peek_ms > 0 ? peek_stdin(peek_ms) : "unchecked";

  Json record;
  record["pid"] = getpid();
  record["args"] = Json::array();
  for (int i = 1; i < argc; ++i) record["args"].push_back(argv[i]);
  const char* bridge = std::getenv("QUORVANE_CREDENTIAL_BRIDGE_PATH");
  record["bridge"] = bridge ? Json(bridge) : Json(nullptr);
  record["environment"] = Json::array();
  for (char** entry = environ; *entry != nullptr; ++entry) record["environment"].push_back(*entry);
  record["stdin"] = input;
  record["stdin_hex"] = to_hex(input);
  record["stdin_state"] = stdin_state;
  record["fds"] = open_fds();

  const std::string runs = self + ".runs";
  mkdir(runs.c_str(), 0755);
  const std::string name = runs + "/" + std::to_string(getpid()) + ".json";
  {
    std::ofstream out(name + ".tmp", std::ios::binary);
    out << record.dump(-1, ' ', false, Json::error_handler_t::replace);
  }
  std::rename((name + ".tmp").c_str(), name.c_str());

  for (const Json& step : script.value("steps", Json::array())) {
    if (step.contains("out")) write_all(1, step["out"].get<std::string>());
    if (step.contains("err")) write_all(2, step["err"].get<std::string>());
    if (step.contains("out_hex")) write_all(1, from_hex(step["out_hex"].get<std::string>()));
    if (step.contains("err_hex")) write_all(2, from_hex(step["err_hex"].get<std::string>()));
    if (step.contains("close_stdin")) close(0);
    if (step.contains("sleep_ms"))
      std::this_thread::sleep_for(std::chrono::milliseconds(step["sleep_ms"].get<int>()));
    if (step.contains("wait_for_file")) {
      const std::string path = step["wait_for_file"].get<std::string>();
      const auto limit = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(step.value("limit_ms", 60000));
      struct stat info;
      while (::stat(path.c_str(), &info) != 0 && std::chrono::steady_clock::now() < limit)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
  }
  if (script.contains("signal")) {
    signal(script["signal"].get<int>(), SIG_DFL);
    raise(script["signal"].get<int>());
  }
  return script.value("exit", 0);
}
