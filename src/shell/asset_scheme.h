#pragma once
// Serves the embedded front end under quorvane://localhost/, registered as a secure and
// CORS-enabled scheme so that the page keeps crypto.subtle, randomUUID, the clipboard and
// IndexedDB.

#include <string>

#include "platform/embedded_assets.h"

typedef struct _WebKitWebContext WebKitWebContext;

namespace qv {

// The set and the policy must outlive the context.
void register_asset_scheme(WebKitWebContext* context, const EmbeddedAssetSet& assets,
                           const std::string& policy);

}  // namespace qv
