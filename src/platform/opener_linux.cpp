/*
 * Passes a target to GIO's default handler for its URI, first turning text that starts with `/`
 * into a file URI. GLib's errors become plain strings for the caller.
 */
#include <gio/gio.h>

#include "common/glib_ptr.h"
#include "platform/opener.h"

namespace qv {

tl::expected<void, std::string> Opener::open(std::string_view target) {
  const std::string text(target);
  if (text.empty() || text.front() != '/') return launch_default_for_uri(text);
  GError* raw_error = nullptr;
  GPtr<char> uri(g_filename_to_uri(text.c_str(), nullptr, &raw_error));
  GPtr<GError> error(raw_error);
  if (!uri) return tl::unexpected(std::string(error ? error->message : "invalid path"));
  return launch_default_for_uri(uri.get());
}

tl::expected<void, std::string> Opener::launch_default_for_uri(const std::string& uri) {
  GError* raw_error = nullptr;
  const gboolean launched = g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &raw_error);
  // Takes over the GError, so it is freed on both ways out.
  GPtr<GError> error(raw_error);
  if (!launched)
    return tl::unexpected(std::string(error ? error->message : "no handler was started"));
  return {};
}

}  // namespace qv
