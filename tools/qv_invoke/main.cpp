// qv-invoke: runs one program command through the real dispatcher and prints what the page would
// receive: one {"event":VALUE} line per channel message, then {"ok":VALUE} or {"err":VALUE}.
//
//   qv-invoke [--exe-dir DIR] [--data-dir DIR] [--documents-dir DIR] [--no-dev-helper]
//             COMMAND [ARGS_JSON|-]
//   qv-invoke --list          the commands it knows, one a line
//
// Exits 0 once the command has answered (either way), 3 for a name it does not know, 2 for a
// call it cannot make.
//
// Without --data-dir the user's own local data folder is used; without --documents-dir there is
// none. An argument whose value is the string "$channel" is handed to the command as an event
// channel.

#include <fmt/format.h>
#include <unistd.h>

#include <cstdio>
#include <future>
#include <iostream>
#include <iterator>
#include <mutex>
#include <string>
#include <string_view>

#include "app/connect_commands.h"
#include "app/services.h"
#include "common/json.h"
#include "dispatch/dispatcher.h"
#include "platform/known_folders.h"

namespace {

std::mutex output_mutex;

void print_line(std::string_view key, const qv::WireJson& value) {
  std::lock_guard lock(output_mutex);
  std::string line = fmt::format("{{\"{}\":{}}}\n", key, value.text());
  std::fwrite(line.data(), 1, line.size(), stdout);
  std::fflush(stdout);
}

class PrintingChannel : public qv::EventChannel {
 public:
  void send(const qv::WireJson& message) override { print_line("event", message); }
};

class PromiseResponder : public qv::CallResponder {
 public:
  explicit PromiseResponder(std::promise<void>& done) : done_(done) {}
  void resolve(const qv::WireJson& value) override { answer("ok", value); }
  void reject(const qv::WireJson& value) override { answer("err", value); }

 private:
  void answer(std::string_view key, const qv::WireJson& value) {
    print_line(key, value);
    done_.set_value();
  }
  std::promise<void>& done_;
};

[[noreturn]] void usage() {
  std::fputs(
      "usage: qv-invoke [--exe-dir DIR] [--data-dir DIR] [--documents-dir DIR] [--no-dev-helper] "
      "COMMAND [ARGS_JSON|-]\n"
      "       qv-invoke --list\n",
      stderr);
  std::exit(2);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--list") {
    qv::Services services(qv::AppPaths{});
    qv::Dispatcher dispatcher(services.app());
    qv::connect_commands(dispatcher);
    for (const auto& name : dispatcher.names()) std::puts(name.c_str());
    return 0;
  }
  qv::AppPaths paths;
  paths.dev_credential_helper = qv::build_tree_credential_helper();
  int i = 1;
  for (; i < argc; ++i) {
    std::string_view flag = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) usage();
      return argv[++i];
    };
    if (flag == "--exe-dir")
      paths.executable_dir = value();
    else if (flag == "--data-dir")
      paths.local_data_dir = value();
    else if (flag == "--documents-dir")
      paths.documents_dir = value();
    else if (flag == "--no-dev-helper")
      paths.dev_credential_helper.reset();
    else if (flag.starts_with("--"))
      usage();
    else
      break;
  }
  if (i >= argc) usage();
  if (!paths.local_data_dir) paths.local_data_dir = qv::local_data_folder();
  const std::string name = argv[i++];
  std::string args_text = i < argc ? argv[i] : "{}";
  if (args_text == "-")
    args_text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  auto args = qv::parse_single_json(args_text);
  if (!args) {
    std::fputs("qv-invoke: ARGS_JSON is not one JSON value\n", stderr);
    return 2;
  }

  qv::Services services(std::move(paths));
  qv::Dispatcher dispatcher(services.app());
  qv::connect_commands(dispatcher);

  std::promise<void> done;
  qv::Call call;
  call.name = name;
  call.args = std::move(*args);
  call.responder = std::make_unique<PromiseResponder>(done);
  call.open_channel = [](const qv::Json& value) -> std::shared_ptr<qv::EventChannel> {
    if (value.is_string() && value.get<std::string>() == "$channel")
      return std::make_shared<PrintingChannel>();
    return nullptr;
  };
  if (!dispatcher.invoke_handler(std::move(call))) {
    print_line("err", qv::Json(qv::command_not_found_text(name)));
    std::fflush(stdout);
    _exit(3);
  }
  done.get_future().wait();
  // Tasks may leave children running (a stream closed early); the answer is what counts.
  std::fflush(stdout);
  _exit(0);
}
