/*
 * Answers the page's plugin commands from one map of handlers keyed by full command name. A
 * handler first reads its arguments and refuses bad ones while the call still owns its responder;
 * it then answers at once, or shares the responder with a dialog callback or a task that answers
 * later. Paths picked in a dialog enter the chosen set, and write_file and open refuse a path
 * outside that set. Opening a file puts its descriptor in the resource table, and the id given
 * back is what write and close take.
 */
#include "shell/facilities.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <optional>
#include <regex>

#include "common/file_descriptor.h"
#include "common/os_error.h"
#include "dispatch/argument_reader.h"
#include "dispatch/error_value.h"
#include "platform/opener.h"
#include "platform/task_runtime.h"
#include "shell/base64.h"

namespace qv {

namespace fs = std::filesystem;

std::string not_available_text(std::string_view name) {
  return fmt::format("Command {} is not available in this shell", name);
}

bool shell_open_target_allowed(std::string_view target) {
  // The process runner's default check: it has no settings of its own.
  static const std::regex pattern(R"(^((mailto:\w+)|(tel:\w+)|(https?://\w+)).+)");
  return std::regex_search(target.begin(), target.end(), pattern);
}

void ChosenPaths::add(const fs::path& path) {
  // Taken in contains() as well, so a dialog's answer can be recorded while another thread looks a
  // path up. The text is stored without normalizing it, and choosing the same path twice leaves
  // one entry.
  std::lock_guard lock(mutex_);
  paths_.insert(path.string());
}

// Exactly the text a dialog answered: another spelling of it ("x/../name") could pass through a
// symbolic link to somewhere else.
bool ChosenPaths::contains(const fs::path& path) const {
  // A relative path would mean a different file after a change of working directory, so it is
  // refused before the lookup.
  if (!path.is_absolute()) return false;
  std::lock_guard lock(mutex_);
  return paths_.contains(path.string());
}

namespace {

// A facility's arguments, worded as the facilities have always answered.
ArgumentReader arguments(const FacilityCall& call) {
  return ArgumentReader(call.name, call.args, ArgumentReader::Found::KindOnly);
}

// Works only while the call still holds its responder. Handlers therefore finish their argument
// checks before they move the responder into a shared pointer.
void reject_arg(FacilityCall& call, const Json& error) { call.responder->reject(error); }

// A resource id: a whole number from 0 to 2^32 - 1, however the page's JSON wrote it.
ArgResult<std::uint32_t> rid(const ArgumentReader& reader, std::string_view key) {
  const Json* value = reader.find(key);
  if (value == nullptr) return tl::unexpected(reader.missing(key));
  // Takes the plain integer form, such as 7. A negative integer is neither unsigned nor a float,
  // so it falls through to the type error.
  if (value->is_number_unsigned() && value->get<std::uint64_t>() <= UINT32_MAX)
    return static_cast<std::uint32_t>(value->get<std::uint64_t>());
  if (value->is_number_float()) {
    const double number = value->get<double>();
    // The range is tested before the cast, because converting a double outside the target's range
    // is undefined. 7.0 gives 7, 7.5 fails the floor test, and NaN fails the comparisons.
    if (number >= 0 && number <= UINT32_MAX && number == std::floor(number))
      return static_cast<std::uint32_t>(number);
  }
  return tl::unexpected(reader.wrong_type(key, *value, "u32"));
}

ArgResult<double> number(const ArgumentReader& reader, std::string_view key) {
  const Json* value = reader.find(key);
  if (value == nullptr) return tl::unexpected(reader.missing(key));
  // Integers and fractions both pass, so 1 and 1.5 are equally good here. Limits on the value are
  // left to the caller.
  if (!value->is_number()) return tl::unexpected(reader.wrong_type(key, *value, "f64"));
  return value->get<double>();
}

// A member of an options object; a mismatch is reported under the object's own key.
ArgResult<bool> optional_bool(const ArgumentReader& reader, const Json& object,
                              std::string_view key, std::string_view outer) {
  auto it = object.find(std::string(key));
  // A missing member and an explicit null both count as false; any other value that is not a
  // boolean is an error, so 1 or "true" is not converted.
  if (it == object.end() || it->is_null()) return false;
  if (!it->is_boolean()) return tl::unexpected(reader.wrong_type(outer, *it, "a boolean"));
  return it->get<bool>();
}

// Two layers come back: the outer one says whether the member was well formed, the inner one
// whether it was given at all. An empty string counts as given.
ArgResult<std::optional<std::string>> optional_string(const ArgumentReader& reader,
                                                      const Json& object, std::string_view key,
                                                      std::string_view outer) {
  auto it = object.find(std::string(key));
  if (it == object.end() || it->is_null()) return std::optional<std::string>();
  if (!it->is_string()) return tl::unexpected(reader.wrong_type(outer, *it, "a string"));
  return std::optional<std::string>(it->get<std::string>());
}

// Stops at the first member of the wrong type and returns its error, so a caller never sees a
// half-filled request. Without options the request keeps its defaults apart from the kind.
ArgResult<DialogRequest> read_dialog_options(const ArgumentReader& reader,
                                             DialogRequest::Kind kind) {
  DialogRequest request;
  request.kind = kind;
  const Json* options = reader.find_given("options");
  if (options == nullptr) return request;
  if (!options->is_object()) return tl::unexpected(reader.wrong_type("options", *options, "a map"));
  auto title = optional_string(reader, *options, "title", "options");
  if (!title) return tl::unexpected(title.error());
  request.title = *title;
  auto default_path = optional_string(reader, *options, "defaultPath", "options");
  if (!default_path) return tl::unexpected(default_path.error());
  request.default_path = *default_path;
  // A save dialog yields one file, so these two members are not even read for it, and a wrong type
  // in them goes unreported there.
  if (kind == DialogRequest::Kind::Open) {
    auto directory = optional_bool(reader, *options, "directory", "options");
    if (!directory) return tl::unexpected(directory.error());
    request.directory = *directory;
    auto multiple = optional_bool(reader, *options, "multiple", "options");
    if (!multiple) return tl::unexpected(multiple.error());
    request.multiple = *multiple;
  }
  auto filters = options->find("filters");
  if (filters != options->end() && !filters->is_null()) {
    if (!filters->is_array())
      return tl::unexpected(reader.wrong_type("options", *filters, "a sequence"));
    for (const Json& item : *filters) {
      if (!item.is_object()) return tl::unexpected(reader.wrong_type("options", item, "a map"));
      DialogFilter filter;
      auto name = optional_string(reader, item, "name", "options");
      if (!name) return tl::unexpected(name.error());
      // A filter without a name is kept under an empty one instead of failing the call.
      filter.name = name->value_or("");
      auto extensions = item.find("extensions");
      if (extensions != item.end() && !extensions->is_null()) {
        if (!extensions->is_array())
          return tl::unexpected(reader.wrong_type("options", *extensions, "a sequence"));
        for (const Json& extension : *extensions) {
          if (!extension.is_string())
            return tl::unexpected(reader.wrong_type("options", extension, "a string"));
          filter.extensions.push_back(extension.get<std::string>());
        }
      }
      // Reached also when the filter has no extensions or a null there; it is then added with an
      // empty list, and the page's order of filters is preserved.
      request.filters.push_back(std::move(filter));
    }
  }
  return request;
}

// An open file of plugin:fs|open, written by plugin:fs|write and closed with its resource.
class OpenFile : public Resource {
 public:
  // Takes over the descriptor; the caller must not close it afterwards.
  explicit OpenFile(int fd) : fd_(fd) {}
  int fd() const { return fd_.get(); }

 private:
  FileDescriptor fd_;
};

// Writes every byte; the error is the operating system's text.
tl::expected<void, std::string> write_all(int fd, std::string_view bytes) {
  // Empty input makes no system call and succeeds. After an error, the bytes written by earlier
  // rounds stay in the file.
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      // A signal interrupted the call before anything was written, so the same bytes are tried
      // again.
      if (errno == EINTR) continue;
      return tl::unexpected(os_error_text(errno));
    }
    // The system may accept fewer bytes than offered: if 4 of 10 are taken, the next round starts
    // at the fifth byte with 6 left.
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

// The old content goes as soon as the open succeeds, so a write that fails later leaves a
// shortened file, not the former one. A new file gets mode 0666 less the process's umask, and
// O_CLOEXEC keeps the descriptor from programs started meanwhile.
tl::expected<void, std::string> write_whole_file(const fs::path& path, std::string_view bytes) {
  FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
  if (!file) return tl::unexpected(os_error_text(errno));
  auto written = write_all(file.get(), bytes);
  // A failed close can be the first sign of a full disk on some file systems.
  if (!file.close() && written) return tl::unexpected(os_error_text(errno));
  // The file has been closed by now even if writing failed. When both steps fail, the caller gets
  // the write's error, the earlier of the two.
  return written;
}

std::string refused_path_text(const std::string& path) {
  return fmt::format("the path {} was not chosen in a file dialog of this run", path);
}

}  // namespace

void run_facility_task(App& app, const std::shared_ptr<CallResponder>& responder,
                       std::function<void()> work) {
  // Without a runtime the work runs right here, so the answer has been given before this function
  // returns.
  if (app.tasks == nullptr) return work();
  // The work is moved into the task together with its own copy of the responder. The caller's copy
  // is what remains for refusing the call when spawning fails, which is why callers pass a shared
  // one.
  if (auto spawned = app.tasks->spawn(std::move(work)); !spawned)
    responder->reject(
        Json(fmt::format("no task could be started: {}", os_error_text(spawned.error().value()))));
}

// Handlers registered here capture this object's address, so it must stay in place for as long as
// they can be called. The app and the host are held by reference and must outlive it too.
Facilities::Facilities(App& app, WindowHost& host) : app_(app), host_(host) { add_built_in(); }

void Facilities::add(std::string name, FacilityHandler handler) {
  // Assigning through the index replaces an existing handler, so a command added after
  // construction takes over from a built-in one of the same name.
  handlers_[std::move(name)] = std::move(handler);
}

void Facilities::run(FacilityCall call) {
  auto it = handlers_.find(call.name);
  if (it == handlers_.end()) {
    call.responder->reject(Json(not_available_text(call.name)));
    return;
  }
  // Ownership of the responder passes to the handler here; nothing after this line may answer the
  // call.
  it->second(std::move(call));
}

void Facilities::add_built_in() {
  add("plugin:app|version",
      [this](FacilityCall call) { call.responder->resolve(Json(app_.version)); });

  // Builds a handler with the dialog kind fixed in it, so open and save share the argument reading
  // and the answer.
  auto dialog = [this](DialogRequest::Kind kind) {
    return [this, kind](FacilityCall call) {
      auto request = read_dialog_options(arguments(call), kind);
      if (!request) return reject_arg(call, request.error());
      // Worked out before the dialog opens, because the request is a local of this handler and may
      // be gone when the paths arrive.
      const bool many = request->kind == DialogRequest::Kind::Open && request->multiple;
      // std::function needs a callable that can be copied, which a lambda holding a unique_ptr is
      // not; hence the change to a shared pointer.
      auto responder = std::shared_ptr<CallResponder>(std::move(call.responder));
      host_.choose_paths(*request, [this, many, responder](std::vector<fs::path> paths) {
        // No paths means that nothing was chosen, for instance after a cancel. The page gets null,
        // not an error, and the chosen set is unchanged.
        if (paths.empty()) return responder->resolve(Json(nullptr));
        Json answer = Json::array();
        for (const auto& path : paths) {
          // Recorded before the answer goes out, so the page can use the path in its very next
          // call. A chosen folder admits only its own text: "/a" does not admit "/a/b".
          chosen_.add(path);
          answer.push_back(path.string());
        }
        // With multiple set, even a single choice is answered as an array, ["/a/b.md"]; otherwise
        // the page gets the bare string "/a/b.md".
        responder->resolve(many ? answer : answer.front());
      });
    };
  };
  add("plugin:dialog|open", dialog(DialogRequest::Kind::Open));
  add("plugin:dialog|save", dialog(DialogRequest::Kind::Save));

  add("plugin:fs|write_file", [this](FacilityCall call) {
    const ArgumentReader reader = arguments(call);
    auto path = reader.text("path");
    if (!path) return reject_arg(call, path.error());
    auto data = reader.text("data");
    if (!data) return reject_arg(call, data.error());
    // Checked before the data is decoded and before a task starts, so a refused path never reaches
    // the file system.
    if (!chosen_.contains(*path)) return call.responder->reject(Json(refused_path_text(*path)));
    auto bytes = decode_base64(*data);
    if (!bytes) return reject_arg(call, reader.invalid("data", "the data is not standard base64"));
    auto responder = std::shared_ptr<CallResponder>(std::move(call.responder));
    // The path and the decoded bytes travel inside the task, since the call and its arguments end
    // with this handler.
    run_facility_task(app_, responder, [responder, path = *path, bytes = std::move(*bytes)] {
      auto written = write_whole_file(path, bytes);
      if (written)
        responder->resolve(Json(nullptr));
      else
        responder->reject(Json(fmt::format("failed to write {}: {}", path, written.error())));
    });
  });

  add("plugin:fs|open", [this](FacilityCall call) {
    const ArgumentReader reader = arguments(call);
    auto path = reader.text("path");
    if (!path) return reject_arg(call, path.error());
    const Json* options = reader.find_given("options");
    if (options != nullptr && !options->is_object())
      return reject_arg(call, reader.wrong_type("options", *options, "a map"));
    // A named object, so that the reference below has something lasting to refer to when no
    // options were given.
    const Json none = Json::object();
    const Json& given = options != nullptr ? *options : none;
    bool flags[5] = {};
    // The order matters: the structured binding below assigns the flags by position, so a name
    // moved here must move there as well.
    const char* names[5] = {"write", "append", "truncate", "create", "createNew"};
    for (int i = 0; i < 5; ++i) {
      auto flag = optional_bool(reader, given, names[i], "options");
      if (!flag) return reject_arg(call, flag.error());
      flags[i] = *flag;
    }
    const auto [write, append, truncate, create, create_new] = flags;
    // All flags default to false, so a call without options also ends here.
    if (!write && !append)
      return call.responder->reject(Json("the file facility opens files for writing only"));
    if (!chosen_.contains(*path)) return call.responder->reject(Json(refused_path_text(*path)));
    // The flags add up: write, create and truncate replace a file or make a new one, while append
    // alone extends an existing file and fails if there is none.
    int mode = O_WRONLY | O_CLOEXEC;
    if (append) mode |= O_APPEND;
    if (truncate) mode |= O_TRUNC;
    if (create || create_new) mode |= O_CREAT;
    // Together with O_CREAT this makes the open fail when the path already exists. That is why
    // createNew sets O_CREAT even if the page left create out.
    if (create_new) mode |= O_EXCL;
    const int fd = ::open(path->c_str(), mode, 0666);
    if (fd < 0)
      return call.responder->reject(
          Json(fmt::format("failed to open {}: {}", *path, os_error_text(errno))));
    // The descriptor gets an owner before its id is sent, and the page passes this id back as
    // "rid".
    call.responder->resolve(Json(resources_.add(std::make_shared<OpenFile>(fd))));
  });

  add("plugin:fs|write", [this](FacilityCall call) {
    const ArgumentReader reader = arguments(call);
    auto id = rid(reader, "rid");
    if (!id) return reject_arg(call, id.error());
    auto data = reader.text("data");
    if (!data) return reject_arg(call, data.error());
    // Looked up once, before the task starts; the task keeps what was found and does not consult
    // the table again.
    auto file = resources_.get<OpenFile>(*id);
    if (!file) return call.responder->reject(Json(fmt::format("resource id {} is invalid", *id)));
    auto bytes = decode_base64(*data);
    if (!bytes) return reject_arg(call, reader.invalid("data", "the data is not standard base64"));
    auto responder = std::shared_ptr<CallResponder>(std::move(call.responder));
    run_facility_task(app_, responder, [responder, file, bytes = std::move(*bytes)] {
      auto written = write_all(file->fd(), bytes);
      // The count is of decoded bytes, not of the base64 text: "SGk=" answers 2. It is sent only
      // after all of them were written.
      if (written)
        responder->resolve(Json(bytes.size()));
      else
        responder->reject(Json(fmt::format("failed to write: {}", written.error())));
    });
  });

  add("plugin:resources|close", [this](FacilityCall call) {
    auto id = rid(arguments(call), "rid");
    if (!id) return reject_arg(call, id.error());
    if (!resources_.close(*id))
      return call.responder->reject(Json(fmt::format("resource id {} is invalid", *id)));
    call.responder->resolve(Json(nullptr));
  });

  add("plugin:shell|open", [this](FacilityCall call) {
    auto target = arguments(call).text("path");
    if (!target) return reject_arg(call, target.error());
    // Comes before the test for an opener, so a target of the wrong kind gets the same answer
    // whether or not the program has one.
    if (!shell_open_target_allowed(*target))
      return call.responder->reject(Json(fmt::format(
          "the target {} may not be opened: only mailto:, tel:, http and https addresses",
          *target)));
    if (app_.opener == nullptr) return call.responder->reject(Json(not_available_text(call.name)));
    auto responder = std::shared_ptr<CallResponder>(std::move(call.responder));
    // Unlike the file tasks, this one reaches back through this object for the opener, so the
    // object must still exist when the task runs.
    run_facility_task(app_, responder, [this, responder, target = *target] {
      auto opened = app_.opener->open(target);
      if (opened)
        responder->resolve(Json(nullptr));
      else
        responder->reject(Json(fmt::format("failed to open {}: {}", target, opened.error())));
    });
  });

  add("plugin:process|restart", [this](FacilityCall) {
    // No answer: the page goes away with the program.
    host_.restart();
  });

  add("plugin:webview|set_webview_zoom", [this](FacilityCall call) {
    const ArgumentReader reader = arguments(call);
    auto value = number(reader, "value");
    if (!value) return reject_arg(call, value.error());
    // Both tests are needed: infinity is above 0, and NaN compares false with everything, so
    // neither would be stopped by the second test alone.
    if (!std::isfinite(*value) || *value <= 0) {
      const std::string reason =
          fmt::format("invalid value: {}, expected a zoom factor above 0", *value);
      return reject_arg(call, reader.invalid("value", reason));
    }
    host_.set_zoom(*value);
    call.responder->resolve(Json(nullptr));
  });

  // Turns a WindowHost method into a handler, so the four window commands share one label check
  // and one order of answering.
  auto window = [this](void (WindowHost::*action)()) {
    return [this, action](FacilityCall call) {
      auto label = arguments(call).optional_text("label");
      if (!label) return reject_arg(call, label.error());
      // A call without a label means this window. The outer star opens the read result, the second
      // the optional inside it.
      if (*label && **label != host_.label())
        return call.responder->reject(Json(fmt::format("window not found: {}", **label)));
      // Answered first: closing the window ends the page that waits for the answer.
      call.responder->resolve(Json(nullptr));
      (host_.*action)();
    };
  };
  add("plugin:window|minimize", window(&WindowHost::minimize));
  add("plugin:window|toggle_maximize", window(&WindowHost::toggle_maximize));
  add("plugin:window|close", window(&WindowHost::close));
  add("plugin:window|start_dragging", window(&WindowHost::start_dragging));
}

}  // namespace qv
