#pragma once
// The front end this executable embeds: the program's built page, or a test's fixture page. The
// build generates its definition with qv-embed-assets.

#include "platform/embedded_assets.h"

namespace qv {

EmbeddedAssetSet embedded_front_end();

}  // namespace qv
