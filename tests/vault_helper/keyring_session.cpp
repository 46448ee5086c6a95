/*
 * Starts a D-Bus daemon in a temporary folder and, unless told otherwise, a gnome-keyring-daemon
 * on it, then waits until the secrets service owns its name. The constructor works in a fixed
 * order: folders, bus configuration, bus, printed address, keyring. The address read from the bus
 * feeds everything after it: environment() hands it to child processes, and the query and lock
 * methods each open a new connection to it. A D-Bus call that fails surfaces as std::runtime_error
 * with GLib's message.
 */
#include "vault_helper/keyring_session.h"

#include <gio/gio.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

#include "common/glib_ptr.h"

namespace qv::testing {
namespace {

constexpr char kKeyringPassword[] = "test-keyring-password";
constexpr char kSecretsName[] = "org.freedesktop.secrets";
constexpr char kServicePath[] = "/org/freedesktop/secrets";
constexpr char kServiceInterface[] = "org.freedesktop.Secret.Service";

// No service directories: nothing on this bus is started on demand, so the only keyring is ours.
constexpr char kBusConfig[] =
    R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=@RUN@</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

using Connection = GPtr<GDBusConnection>;
using Variant = GPtr<GVariant>;

// Opens a private connection to the given address, not the shared one GLib keeps for the process's
// own session bus. The message-bus flag makes GLib send the Hello call that a bus daemon expects
// before it accepts other messages.
Connection connect_bus(const std::string& address) {
  GError* raw_error = nullptr;
  Connection c(g_dbus_connection_new_for_address_sync(
      address.c_str(),
      static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                        G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
      nullptr, nullptr, &raw_error));
  // Takes ownership only after the call above has filled raw_error. It holds null on success and
  // is read only when no connection came back.
  const GPtr<GError> error(raw_error);
  if (!c) throw std::runtime_error(std::string("cannot reach the test bus: ") + error->message);
  return c;
}

// Makes one blocking call, limited to 10000 ms, and throws on an error. A reply of another type
// than reply_type is an error too, so callers unpack the result without checking its shape. A
// floating `parameters` value from g_variant_new is consumed here and must not be freed by the
// caller.
Variant call(GDBusConnection* c, const char* destination, const char* path, const char* iface,
             const char* method, GVariant* parameters, const char* reply_type) {
  GError* raw_error = nullptr;
  Variant reply(g_dbus_connection_call_sync(c, destination, path, iface, method, parameters,
                                            G_VARIANT_TYPE(reply_type), G_DBUS_CALL_FLAGS_NONE,
                                            10000, nullptr, &raw_error));
  const GPtr<GError> error(raw_error);
  if (!reply) throw std::runtime_error(std::string(method) + " failed: " + error->message);
  return reply;
}

}  // namespace

KeyringSession::KeyringSession(Keyring keyring) {
  std::string pattern = (std::filesystem::temp_directory_path() / "qv-keyring-XXXXXX").string();
  // mkdtemp replaces the six X in place, so `pattern` must be writable and holds the real folder
  // name only after this call.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  root_ = pattern;
  std::filesystem::create_directories(root_ / "run");
  std::filesystem::create_directories(root_ / "home");
  std::filesystem::permissions(root_ / "run", std::filesystem::perms::owner_all);

  std::string config = kBusConfig;
  config.replace(config.find("@RUN@"), 5, (root_ / "run").string());
  const auto config_path = root_ / "bus.conf";
  // The temporary stream closes at the end of this statement, so the file is complete before
  // dbus-daemon reads it.
  std::ofstream(config_path) << config;

  const Environment tools{{"PATH", std::getenv("PATH") ? std::getenv("PATH") : "/usr/bin:/bin"}};
  bus_ = std::make_unique<ChildProcess>(
      "dbus-daemon",
      std::vector<std::string>{"--config-file=" + config_path.string(), "--nofork",
                               "--print-address=1"},
      tools);
  // With unix:dir= the daemon picks the socket name itself, so the address is known only from what
  // it prints.
  bus_address_ = bus_->read_stdout_line();
  while (!bus_address_.empty() && bus_address_.back() == '\n') bus_address_.pop_back();
  if (bus_address_.empty()) throw std::runtime_error("the test bus printed no address");
  // keyring_ stays null on this path: the bus runs and its address is usable, but no secrets
  // service was started.
  if (keyring == Keyring::absent) return;

  Environment daemon = environment();
  // Adds PATH, which environment() leaves out and the shell needs to find gnome-keyring-daemon.
  daemon.insert(tools.begin(), tools.end());
  // The daemon's own chatter goes to a file, so no pipe of ours can fill up and stall it.
  const auto log = root_ / "keyring.log";
  // exec puts the daemon in the shell's own process, so running() below watches the daemon itself.
  // The log path travels as $0, so spaces or quotes in it are not parsed as shell text.
  keyring_ = std::make_unique<ChildProcess>(
      "sh",
      std::vector<std::string>{"-c",
                               "exec gnome-keyring-daemon --unlock --foreground "
                               "--components=secrets >\"$0\" 2>&1",
                               log.string()},
      daemon);
  keyring_->write_stdin(kKeyringPassword);
  // With --unlock the daemon reads the password up to the end of its input, so it would keep
  // waiting on an open pipe.
  keyring_->close_stdin();

  auto bus = connect_bus(bus_address_);
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Ownership of the name is tested before the reasons to give up, so a daemon that appears at the
  // last moment still counts. One that exits early ends the wait at once instead of after 20
  // seconds.
  for (;;) {
    auto owned =
        call(bus.get(), "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
             "NameHasOwner", g_variant_new("(s)", kSecretsName), "(b)");
    gboolean has_owner = FALSE;
    g_variant_get(owned.get(), "(b)", &has_owner);
    if (has_owner) break;
    if (!keyring_->running() || std::chrono::steady_clock::now() > give_up) {
      throw std::runtime_error("the keyring daemon did not come up on the test bus");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// The keyring goes before the bus it is connected to, and the folder goes last because both use
// files in it. The error_code overload keeps a failed removal from throwing out of the destructor.
KeyringSession::~KeyringSession() {
  keyring_.reset();
  bus_.reset();
  std::error_code ignored;
  std::filesystem::remove_all(root_, ignored);
}

// Valid only once bus_address_ is set; the constructor itself calls it for the keyring daemon
// right after that point.
Environment KeyringSession::environment() const {
  Environment env{{"DBUS_SESSION_BUS_ADDRESS", bus_address_},
                  {"HOME", (root_ / "home").string()},
                  {"XDG_DATA_HOME", (root_ / "home" / "data").string()},
                  {"XDG_RUNTIME_DIR", (root_ / "run").string()}};
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) env[name] = value;
  }
  return env;
}

// Asks for items matching both attributes, then fetches each item's attributes to pick out
// "username". Items without that attribute are skipped, while a failed call throws and gives up
// the whole list.
std::vector<std::string> KeyringSession::service_user_names(const std::string& resource,
                                                            const std::string& schema) const {
  auto bus = connect_bus(bus_address_);
  GVariantBuilder attributes;
  g_variant_builder_init(&attributes, G_VARIANT_TYPE("a{ss}"));
  g_variant_builder_add(&attributes, "{ss}", "resource", resource.c_str());
  g_variant_builder_add(&attributes, "{ss}", "xdg:schema", schema.c_str());
  auto found = call(bus.get(), kSecretsName, kServicePath, kServiceInterface, "SearchItems",
                    g_variant_new("(a{ss})", &attributes), "(aoao)");
  std::vector<std::string> names;
  for (int list = 0; list < 2; ++list) {  // the unlocked items, then the locked ones
    Variant paths(g_variant_get_child_value(found.get(), static_cast<gsize>(list)));
    for (gsize i = 0; i < g_variant_n_children(paths.get()); ++i) {
      const char* path = nullptr;
      g_variant_get_child(paths.get(), i, "&o", &path);
      auto property =
          call(bus.get(), kSecretsName, path, "org.freedesktop.DBus.Properties", "Get",
               g_variant_new("(ss)", "org.freedesktop.Secret.Item", "Attributes"), "(v)");
      // Get answers with a variant inside a tuple, so two steps are needed: child 0 is the box,
      // and its content is the attribute dictionary.
      Variant boxed(g_variant_get_child_value(property.get(), 0));
      Variant value(g_variant_get_variant(boxed.get()));
      const char* name = nullptr;
      // "&s" lends a pointer into `value`, so the name is copied into the list before `value` goes
      // out of scope.
      if (g_variant_lookup(value.get(), "username", "&s", &name)) names.emplace_back(name);
    }
  }
  return names;
}

// Resolves the "default" alias to a collection path first, because Lock takes object paths and not
// alias names.
void KeyringSession::lock_default_collection() const {
  auto bus = connect_bus(bus_address_);
  auto alias = call(bus.get(), kSecretsName, kServicePath, kServiceInterface, "ReadAlias",
                    g_variant_new("(s)", "default"), "(o)");
  const char* path = nullptr;
  // `path` points into `alias`, which must stay alive until the builder has copied the string.
  g_variant_get(alias.get(), "(&o)", &path);
  GVariantBuilder objects;
  g_variant_builder_init(&objects, G_VARIANT_TYPE("ao"));
  g_variant_builder_add(&objects, "o", path);
  call(bus.get(), kSecretsName, kServicePath, kServiceInterface, "Lock",
       g_variant_new("(ao)", &objects), "(aoo)");
}

}  // namespace qv::testing
