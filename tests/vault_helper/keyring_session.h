#pragma once
// A private session bus with a real keyring daemon on it, unlocked with a test password, in a
// temporary home of its own. Nothing of the user's own session is touched.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "vault_helper/child_process.h"

namespace qv::testing {

class KeyringSession {
 public:
  enum class Keyring { started, absent };

  explicit KeyringSession(Keyring keyring = Keyring::started);
  KeyringSession(const KeyringSession&) = delete;
  KeyringSession& operator=(const KeyringSession&) = delete;
  ~KeyringSession();

  const std::string& bus_address() const { return bus_address_; }
  // What a client of this session needs: the bus, the home and the runtime folder (so no
  // other bus is found), and the sanitizers' settings when the tests run under them.
  Environment environment() const;

  // The user names under a resource in the order the service itself reports its items.
  std::vector<std::string> service_user_names(const std::string& resource,
                                              const std::string& schema) const;
  void lock_default_collection() const;

 private:
  std::filesystem::path root_;
  std::unique_ptr<ChildProcess> bus_;
  std::unique_ptr<ChildProcess> keyring_;
  std::string bus_address_;
};

}  // namespace qv::testing
