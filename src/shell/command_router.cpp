#include "shell/command_router.h"

#include <fmt/format.h>

#include <memory>

namespace qv {

std::string not_allowed_text(std::string_view name) {
  return fmt::format("Command {} not allowed by ACL", name);
}

namespace {

// Lets the router keep answering a call that the dispatcher dropped as not its own.
class SharedResponder : public CallResponder {
 public:
  explicit SharedResponder(std::shared_ptr<CallResponder> target) : target_(std::move(target)) {}
  void resolve(const Json& value) override { target_->resolve(value); }
  void reject(const Json& value) override { target_->reject(value); }

 private:
  std::shared_ptr<CallResponder> target_;
};

}  // namespace

void CommandRouter::route(Call call, const Caller& caller) {
  // The program's own commands are unchecked only from its own page; from elsewhere they are
  // checked like facility commands, and no grant names them.
  if (!caller.own_origin) {
    call.responder->reject(Json(not_allowed_text(call.name)));
    return;
  }
  if (std::string_view(call.name).starts_with(FACILITY_PREFIX)) {
    if (!check_ || !check_(call.name, caller)) {
      call.responder->reject(Json(not_allowed_text(call.name)));
      return;
    }
    facilities_.run(
        FacilityCall{std::move(call.name), std::move(call.args), std::move(call.responder)});
    return;
  }
  std::shared_ptr<CallResponder> responder(std::move(call.responder));
  call.responder = std::make_unique<SharedResponder>(responder);
  const std::string name = call.name;
  if (!dispatcher_.invoke_handler(std::move(call)))
    responder->reject(Json(command_not_found_text(name)));
}

}  // namespace qv
