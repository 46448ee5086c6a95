/*
 * Puts each page call to the authority check, then passes the allowed ones on by name: prefixed
 * names to the facilities, the rest to the dispatcher. Both take the call by move, so whatever is
 * needed for an answer afterwards has to be set aside before the hand-over.
 */
#include "shell/command_router.h"

#include <fmt/format.h>

#include <memory>

#include "config/command_authority.h"

namespace qv {

namespace {

// Lets the router keep answering a call that the dispatcher dropped as not its own.
class SharedResponder : public CallResponder {
 public:
  explicit SharedResponder(std::shared_ptr<CallResponder> target) : target_(std::move(target)) {}
  void resolve(const WireJson& value) override { target_->resolve(value); }
  void reject(const WireJson& value) override { target_->reject(value); }

 private:
  std::shared_ptr<CallResponder> target_;
};

}  // namespace

void CommandRouter::route(Call call, const Caller& caller) {
  // Without an authority nothing is allowed.
  auto allowed =
      check_ ? check_(call.name, caller)
             : tl::expected<void, std::string>(tl::unexpect, command_not_allowed_text(call.name));
  if (!allowed) {
    call.responder->reject(Json(allowed.error()));
    return;
  }
  if (std::string_view(call.name).starts_with(FACILITY_PREFIX)) {
    facilities_.run(FacilityCall{std::move(call.name), std::move(call.args),
                                 std::move(call.responder), std::move(call.open_channel)});
    return;
  }
  std::shared_ptr<CallResponder> responder(std::move(call.responder));
  call.responder = std::make_unique<SharedResponder>(responder);
  // Copied because the call is moved from on the next line, while the not-found text still needs
  // the name.
  const std::string name = call.name;
  if (!dispatcher_.invoke_handler(std::move(call)))
    responder->reject(Json(command_not_found_text(name)));
}

}  // namespace qv
