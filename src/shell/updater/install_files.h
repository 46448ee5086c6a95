#pragma once
// The stand-in for the passive installer: the package's files take the place of the program's.
// Each new file is first written whole into the staging folder and flushed; only then is each
// renamed over its place, the old one kept aside by a hard link. On any failure the old files
// go back and the new ones go away, so no file of the program is ever half-written and a failed
// install leaves the old program as it was.

#include <filesystem>
#include <string>
#include <tl/expected.hpp>
#include <vector>

#include "shell/updater/update_package.h"

namespace qv {

// `staging_dir` must be on the program folder's file system (renames do not cross them); what is
// left in it afterwards is the caller's to remove.
tl::expected<void, std::string> install_update_files(int package_fd,
                                                     const std::vector<PackageEntry>& entries,
                                                     const std::filesystem::path& program_dir,
                                                     const std::filesystem::path& staging_dir);

}  // namespace qv
