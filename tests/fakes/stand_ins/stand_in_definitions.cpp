// The stand-in variant's update key and release source, in place of the product's (the
// manifest comes from the release step's generated source). Set by variant.cmake.
#include "app/release_source.h"
#include "config/app_config.h"

namespace qv {

std::string_view updater_pubkey() { return QV_UPDATER_PUBKEY; }

std::optional<ReleaseSource> other_release_source() {
  return ReleaseSource{QV_STAND_IN_RELEASE_ORIGIN, QV_STAND_IN_RELEASE_CA};
}

}  // namespace qv
