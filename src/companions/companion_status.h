#pragma once
// The page's view of the companions: which are ready and how large each download is.

#include <cstdint>
#include <string>
#include <vector>

#include "common/json.h"
#include "dispatch/app.h"
#include "dispatch/error_value.h"

namespace qv {

struct CompanionStatus {
  std::string key;
  std::string label;
  bool ready = false;  // a verified executable was found
  std::uint64_t download_bytes = 0;
};

OrderedJson companion_status_json(const CompanionStatus& status);

// One record per companion in manifest order; the first resolve that fails ends the list. The
// first call in a process hashes every installed companion once.
CommandResult<std::vector<CompanionStatus>> companion_status_list(const App& app);

}  // namespace qv
