#pragma once
// How GPtr gives back WebKit's own counted types, which are not GObjects.

#include <webkit2/webkit2.h>

#include "common/glib_ptr.h"

namespace qv {

template <>
struct GRelease<WebKitUserContentFilter> {
  void operator()(WebKitUserContentFilter* filter) const {
    webkit_user_content_filter_unref(filter);
  }
};

template <>
struct GRelease<WebKitUserScript> {
  void operator()(WebKitUserScript* script) const { webkit_user_script_unref(script); }
};

template <>
struct GRelease<WebKitApplicationInfo> {
  void operator()(WebKitApplicationInfo* info) const { webkit_application_info_unref(info); }
};

template <>
struct GRelease<WebKitFeatureList> {
  void operator()(WebKitFeatureList* list) const { webkit_feature_list_unref(list); }
};

}  // namespace qv
