#pragma once
// One owner for what GLib hands over: GPtr<T> gives it back with the call that matches its type.
// A type is a GObject unless it is named below; a library's own counted type names its release
// beside its use (a specialisation of GRelease).
//
//     GError* raw = nullptr;
//     GPtr<char> uri(g_filename_to_uri(path, nullptr, &raw));
//     GPtr<GError> error(raw);

#include <glib-object.h>

#include <memory>

namespace qv {

template <typename T>
struct GRelease {
  void operator()(T* object) const { g_object_unref(object); }
};

template <>
struct GRelease<char> {
  void operator()(char* text) const { g_free(text); }
};

// A NULL-ended array of strings (gchar**), as g_strsplit and gtk_selection_data_get_uris give.
template <>
struct GRelease<char*> {
  void operator()(char** texts) const { g_strfreev(texts); }
};

template <>
struct GRelease<GError> {
  void operator()(GError* error) const { g_error_free(error); }
};

template <>
struct GRelease<GBytes> {
  void operator()(GBytes* bytes) const { g_bytes_unref(bytes); }
};

template <>
struct GRelease<GVariant> {
  void operator()(GVariant* value) const { g_variant_unref(value); }
};

template <>
struct GRelease<GVariantIter> {
  void operator()(GVariantIter* iter) const { g_variant_iter_free(iter); }
};

template <>
struct GRelease<GHashTable> {
  void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};

template <typename T>
using GPtr = std::unique_ptr<T, GRelease<T>>;

}  // namespace qv
