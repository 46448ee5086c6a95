// Alone in its file: a program linked with another key's definition never pulls this one in.
#include "config/app_config.h"

#ifndef QV_UPDATER_PUBKEY
#error "QV_UPDATER_PUBKEY is set by src/config/CMakeLists.txt"
#endif

namespace qv {

std::string_view updater_pubkey() { return QV_UPDATER_PUBKEY; }

}  // namespace qv
