/*
 * Attaches the contents of dropped local files to the page's own drop event. While a drag is over
 * the view, one signal handler notes the paths from its URI list; when the drop begins, another
 * reads those files and runs a script that stages them in the page. The two share one DragFiles
 * record, which the view owns and which is emptied at each drop. WebKit then delivers the drop as
 * usual.
 */
#include "shell/file_drop.h"

#include <gtk/gtk.h>
#include <sys/stat.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>

#include "common/glib_ptr.h"
#include "common/json.h"
#include "shell/base64.h"

namespace qv {

namespace {

// FILES is a JSON array of {name, type, lastModified, data (base64)}.
constexpr std::string_view kScriptBefore = R"js((() => {
  const key = Symbol.for("quorvane.droppedFiles");
  const decode = (text) => Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  const files = )js";
// Files staged earlier are forgotten first, so one set waits at a time. The listeners sit on the
// window in the capture phase, ahead of those on the page's elements, and give removes them before
// anything else, so the files serve a single drop. defineProperty is used because an event's
// dataTransfer cannot be assigned.
constexpr std::string_view kScriptAfter =
    R"js(.map((f) => new File([decode(f.data)], f.name, { type: f.type, lastModified: f.lastModified }));
  const staged = window[key];
  if (staged) staged.forget();
  const give = (event) => {
    forget();
    const transfer = new DataTransfer();
    for (const file of files) transfer.items.add(file);
    Object.defineProperty(event, "dataTransfer", { value: transfer, configurable: true });
  };
  const forget = () => {
    window.removeEventListener("drop", give, true);
    window.removeEventListener("dragenter", forget, true);
    if (window[key] === entry) delete window[key];
  };
  const entry = { forget };
  window[key] = entry;
  window.addEventListener("drop", give, true);
  window.addEventListener("dragenter", forget, true);
})();)js";

// The local files a drag offers, from its URI list. WebKit may ask for the drag's other targets
// too; those leave the list alone.
struct DragFiles {
  // Held, so that a later drag cannot take its address while the list is kept.
  GPtr<GdkDragContext> drag;
  std::vector<std::filesystem::path> paths;
};

// Guesses from the name alone, as no content is passed in. An uncertain guess becomes an empty
// type instead of a wrong one.
std::string mime_type_of(const std::filesystem::path& path) {
  gboolean uncertain = FALSE;
  const GPtr<char> content(g_content_type_guess(path.c_str(), nullptr, 0, &uncertain));
  if (content == nullptr || uncertain) return "";
  const GPtr<char> mime(g_content_type_get_mime_type(content.get()));
  return mime != nullptr ? std::string(mime.get()) : std::string();
}

// A regular file, read whole; none for anything else or a file that cannot be read.
std::optional<DroppedFile> read_dropped_file(const std::filesystem::path& path) {
  struct stat info {};
  // stat follows symbolic links, so a link to a regular file counts. Folders and pipes are left
  // out before the open, which could block on a pipe.
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  DroppedFile file;
  file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (in.bad()) return std::nullopt;
  const GPtr<char> name(g_filename_display_basename(path.c_str()));
  // The display name is valid UTF-8 even if the name on disk is not, and the JSON text needs that.
  file.name = name.get();
  file.type = mime_type_of(path);
  // Whole milliseconds, as JavaScript counts them: 1700000000 s and 250000000 ns give
  // 1700000000250.
  file.last_modified = std::chrono::milliseconds(std::int64_t{info.st_mtim.tv_sec} * 1000 +
                                                 info.st_mtim.tv_nsec / 1000000);
  return file;
}

void keep_uri_list(GtkWidget*, GdkDragContext* context, gint, gint, GtkSelectionData* data, guint,
                   guint, gpointer user_data) {
  auto* drag = static_cast<DragFiles*>(user_data);
  const GPtr<char> target(gdk_atom_name(gtk_selection_data_get_target(data)));
  if (target == nullptr || std::string_view(target.get()) != "text/uri-list") return;
  drag->drag.reset(GDK_DRAG_CONTEXT(g_object_ref(context)));
  // Cleared before the list is read, so repeated deliveries do not add up and an unreadable list
  // leaves no older paths behind.
  drag->paths.clear();
  const GPtr<char*> uris(gtk_selection_data_get_uris(data));
  if (uris == nullptr) return;
  for (char** uri = uris.get(); *uri != nullptr; ++uri) {
    const GPtr<char> path(g_filename_from_uri(*uri, nullptr, nullptr));
    if (path != nullptr) drag->paths.emplace_back(path.get());
  }
}

gboolean stage_files(GtkWidget* widget, GdkDragContext* context, gint, gint, guint,
                     gpointer user_data) {
  auto* drag = static_cast<DragFiles*>(user_data);
  std::vector<DroppedFile> files;
  // Paths noted for a different drag are not used; the drop then goes on without staged files.
  if (drag->drag.get() == context)
    for (const auto& path : drag->paths)
      if (auto file = read_dropped_file(path)) files.push_back(std::move(*file));
  drag->drag.reset();
  drag->paths.clear();
  if (!files.empty()) {
    // Sent before WebKit's own handler sends the drop: the page has the files when it fires.
    const std::string script = dropped_files_script(files);
    webkit_web_view_evaluate_javascript(WEBKIT_WEB_VIEW(widget), script.c_str(),
                                        static_cast<gssize>(script.size()), nullptr, nullptr,
                                        nullptr, nullptr, nullptr);
  }
  return FALSE;  // WebKit goes on with the drop
}

}  // namespace

std::string dropped_files_script(const std::vector<DroppedFile>& files) {
  // Made an array explicitly, so that no files give "[]", on which the script can still call map.
  Json records = Json::array();
  for (const auto& file : files)
    records.push_back({{"name", file.name},
                       {"type", file.type},
                       {"lastModified", file.last_modified.count()},
                       {"data", encode_base64(file.bytes)}});
  std::string script(kScriptBefore);
  script += write_json(records);
  script += kScriptAfter;
  return script;
}

void give_dropped_files_to_page(WebKitWebView* view) {
  auto* drag = new DragFiles();
  // Ties the record's life to the view: it is deleted with the view, so the handlers below have it
  // for as long as they can fire.
  g_object_set_data_full(G_OBJECT(view), "quorvane-drag-files", drag,
                         [](gpointer data) { delete static_cast<DragFiles*>(data); });
  g_signal_connect(view, "drag-data-received", G_CALLBACK(keep_uri_list), drag);
  // GTK runs handlers connected this way before the widget class's own drag-drop handler, which
  // lets the script be sent ahead of WebKit's drop.
  g_signal_connect(view, "drag-drop", G_CALLBACK(stage_files), drag);
}

}  // namespace qv
