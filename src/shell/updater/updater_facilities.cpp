/*
 * Registers the two commands through which the page checks for an update and installs it. Each
 * handler tests its arguments and rejects bad ones directly, then hands the blocking work to a
 * facility task that answers through the responder. A check stores the update it found as a
 * resource, and an install looks it up by that id. The handlers keep references to app and the
 * resource table, so both must outlive them.
 */
#include "shell/updater/updater_facilities.h"

#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>

#include "dispatch/argument_reader.h"
#include "shell/updater/updater.h"

namespace qv {

namespace {

constexpr std::string_view NO_UPDATER_TEXT =
    "the updater is not available: the program's folder is unknown";

ArgumentReader arguments(const FacilityCall& call) {
  return ArgumentReader(call.name, call.args, ArgumentReader::Found::KindOnly);
}

// A whole number from 0 to 2^32 - 1, however the page's JSON wrote it.
std::optional<std::uint32_t> resource_id(const Json& value) {
  if (!value.is_number()) return std::nullopt;
  const double number = value.get<double>();
  // Reading the value as a double accepts 7 and 7.0 alike, while 7.5 is refused. A double holds
  // each 32-bit whole number exactly, so the cast loses nothing.
  if (number < 0 || number > UINT32_MAX || number != std::floor(number)) return std::nullopt;
  return static_cast<std::uint32_t>(number);
}

}  // namespace

void add_updater_facilities(Facilities& facilities, App& app) {
  ResourceTable& resources = facilities.resources();

  facilities.add("plugin:updater|check", [&app, &resources](FacilityCall call) {
    const ArgumentReader reader = arguments(call);
    std::optional<std::chrono::milliseconds> timeout;
    if (const Json* given = reader.find_given("timeout")) {
      // Negative and non-finite numbers are refused before the cast to an integer. A fraction is
      // cut off, so 1500.7 becomes 1500 ms; without the argument, timeout stays empty.
      if (!given->is_number() || !std::isfinite(given->get<double>()) || given->get<double>() < 0)
        return call.responder->reject(
            reader.invalid("timeout", "expected a number of milliseconds"));
      timeout = std::chrono::milliseconds(static_cast<std::int64_t>(given->get<double>()));
    }
    if (app.updater == nullptr) return call.responder->reject(Json(NO_UPDATER_TEXT));
    // The responder is moved out of call here, so each rejection through call.responder has to
    // come before this line. It is shared because the task and run_facility_task both receive it.
    auto responder = std::shared_ptr<CallResponder>(std::move(call.responder));
    run_facility_task(app, responder, [updater = app.updater, &resources, responder, timeout] {
      auto found = updater->check(timeout);
      if (!found) return responder->reject(Json(found.error()));
      // Finding no update is an answer, not an error: the page gets null and no resource is made.
      if (!*found) return responder->resolve(Json(nullptr));
      const std::uint32_t rid = resources.add(std::make_shared<UpdateResource>(**found));
      responder->resolve(update_json(rid, **found));
    });
  });

  facilities.add("plugin:updater|download_and_install", [&app, &resources](FacilityCall call) {
    const ArgumentReader reader = arguments(call);
    const Json* given = reader.find_given("rid");
    if (given == nullptr) return call.responder->reject(reader.missing("rid"));
    auto rid = resource_id(*given);
    if (!rid) return call.responder->reject(reader.invalid("rid", "expected u32"));
    const Json* on_event = reader.find_given("onEvent");
    // A missing argument and a call without a way to open channels both leave channel null and end
    // in the same rejection.
    auto channel =
        on_event != nullptr && call.open_channel ? call.open_channel(*on_event) : nullptr;
    if (channel == nullptr)
      return call.responder->reject(reader.invalid("onEvent", "expected a channel"));
    auto update = resources.get<UpdateResource>(*rid);
    if (update == nullptr)
      return call.responder->reject(Json(fmt::format("resource id {} is invalid", *rid)));
    if (app.updater == nullptr) return call.responder->reject(Json(NO_UPDATER_TEXT));
    auto responder = std::shared_ptr<CallResponder>(std::move(call.responder));
    // The task holds the update itself: the page may release its id while the install runs.
    run_facility_task(app, responder, [updater = app.updater, update, channel, responder] {
      // This blocks until the install ends, so the callback can hold channel by reference.
      auto installed = updater->download_and_install(
          update->update(),
          [&channel](const DownloadEvent& event) { channel->send(download_event_json(event)); });
      if (!installed) return responder->reject(Json(installed.error()));
      responder->resolve(Json(nullptr));
    });
  });
}

}  // namespace qv
