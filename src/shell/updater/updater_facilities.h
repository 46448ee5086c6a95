#pragma once
// The updater's facility commands for the page: plugin:updater|check finds an update and hands
// the page a resource id for it; plugin:updater|download_and_install installs the update of that
// id with its events on the call's channel. The shell's plugin:resources|close releases the id,
// and plugin:process|restart ends the shell so that start-up can start the program's file again.

#include "dispatch/app.h"
#include "shell/facilities.h"
#include "shell/resource_table.h"
#include "shell/updater/release_feed.h"

namespace qv {

// An update found by a check, held by the page by its resource id.
class UpdateResource : public Resource {
 public:
  explicit UpdateResource(AvailableUpdate update) : update_(std::move(update)) {}
  const AvailableUpdate& update() const { return update_; }

 private:
  AvailableUpdate update_;
};

// Without an updater (the program's folder is unknown) both commands fail with that reason.
void add_updater_facilities(Facilities& facilities, App& app);

}  // namespace qv
