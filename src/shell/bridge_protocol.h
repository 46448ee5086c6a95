#pragma once
// The wire format between the injected bridge and native code. A call is
// {"id":N,"cmd":NAME,"args":{...}}, where an argument {"__channel":ID} names a channel the page
// made; native code answers {"id":N,"ok":BOOL,"value":V} once per call and sends channel messages
// as {"channel":ID,"message":V}.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/json.h"

namespace qv {

struct BridgeCall {
  std::uint64_t id = 0;
  std::string cmd;
  Json args;  // as sent; a missing or null "args" reads as {}
  // Set when the call cannot be read whole (nested too deep): the argument error to answer it
  // with, instead of running it.
  std::optional<Json> refusal;
};

// Nullopt when the text is not one call (wrong shape, not JSON, no numeric id). A call nested
// deeper than the JSON limit whose id and command can still be read gets a refusal.
std::optional<BridgeCall> parse_bridge_call(std::string_view text);

// The channel id of an argument value, when the value is a channel reference.
std::optional<std::uint64_t> channel_reference(const Json& value);

// The value is already written (its keys in the order it was built with) and is kept as it is.
std::string answer_message(std::uint64_t id, bool ok, const WireJson& value);
std::string channel_message(std::uint64_t channel, const WireJson& message);

// The script that hands messages to the relay, in order, in one evaluation.
std::string delivery_script(const std::vector<std::string>& messages);

}  // namespace qv
