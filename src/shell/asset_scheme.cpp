/*
 * Connects WebKit's custom scheme callback to the asset server. Registration stores a small heap
 * record of two pointers that WebKit hands back with each request; the callback turns the URI into
 * an AssetResponse and copies its status, type, policy and body into a WebKit response. Errors are
 * finished the same way as found files, so the page sees a status and a text.
 */
#include "shell/asset_scheme.h"

#include <libsoup/soup.h>
#include <webkit2/webkit2.h>

#include <string>

#include "common/glib_ptr.h"
#include "shell/asset_serving.h"

namespace qv {

namespace {

struct SchemeData {
  const EmbeddedAssetSet* assets;
  const std::string* policy;
};

void answer_request(WebKitURISchemeRequest* request, gpointer user_data) {
  const auto* data = static_cast<const SchemeData*>(user_data);
  AssetResponse response =
      serve_asset_request(*data->assets, *data->policy, webkit_uri_scheme_request_get_uri(request));

  // The body moves to the heap because WebKit may read the stream after this function returns. The
  // GBytes points into the string without copying and deletes it when its last reference goes.
  // From here the length must come from the bytes, as response.body has been moved from.
  auto* body = new std::string(std::move(response.body));
  const GPtr<GBytes> bytes(g_bytes_new_with_free_func(
      body->data(), body->size(), [](gpointer owned) { delete static_cast<std::string*>(owned); },
      body));
  const GPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(bytes.get()));
  const GPtr<WebKitURISchemeResponse> owned_answer(webkit_uri_scheme_response_new(
      stream.get(), static_cast<gint64>(g_bytes_get_size(bytes.get()))));
  WebKitURISchemeResponse* answer = owned_answer.get();
  webkit_uri_scheme_response_set_status(answer, static_cast<guint>(response.status), nullptr);
  webkit_uri_scheme_response_set_content_type(answer, response.content_type.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  if (!response.content_security_policy.empty())
    soup_message_headers_append(headers, "Content-Security-Policy",
                                response.content_security_policy.c_str());
  webkit_uri_scheme_response_set_http_headers(answer, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, answer);
}

}  // namespace

void register_asset_scheme(WebKitWebContext* context, const EmbeddedAssetSet& assets,
                           const std::string& policy) {
  // A string_view need not end in NUL, so the C calls get a string of their own.
  const std::string scheme(ASSET_SCHEME);
  webkit_web_context_register_uri_scheme(
      context, scheme.c_str(), answer_request, new SchemeData{&assets, &policy},
      [](gpointer data) { delete static_cast<SchemeData*>(data); });
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(context);
  webkit_security_manager_register_uri_scheme_as_secure(security, scheme.c_str());
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, scheme.c_str());
}

}  // namespace qv
