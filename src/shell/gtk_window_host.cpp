/*
 * Carries out window actions and file dialogs through GTK for one window and its web view, owning
 * neither. A handler on the view notes the latest mouse press, which start_dragging later passes
 * on to begin the move. File dialogs do not block: choose_paths shows one and returns, and the
 * chosen paths reach the callback when the user responds.
 */
#include "shell/gtk_window_host.h"

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include "common/glib_ptr.h"

namespace qv {

namespace fs = std::filesystem;

GtkWindowHost::GtkWindowHost(GtkWindow* window, WebKitWebView* view, std::string label)
    : window_(window), view_(view), label_(std::move(label)) {
  // The page asks to drag after its own mousedown; the move needs that press's button, place
  // and time, which only the event carries.
  press_handler_ =
      g_signal_connect(view, "button-press-event", G_CALLBACK(&GtkWindowHost::on_press), this);
}

int GtkWindowHost::on_press(GtkWidget*, GdkEventButton* event, void* self) {
  // A double click also sends an event of its own type, which is ignored here; its single presses
  // have already been noted.
  if (event->type == GDK_BUTTON_PRESS) {
    static_cast<GtkWindowHost*>(self)->last_press_ =
        Press{event->button, static_cast<int>(event->x_root), static_cast<int>(event->y_root),
              event->time};
  }
  // Lets the press travel on to the page, which otherwise would not see the click.
  return FALSE;
}

// The view outlives the window (run_shell holds it); destroying the window already dropped the
// handlers of a destroyed view.
GtkWindowHost::~GtkWindowHost() {
  // Disconnecting a handler that is already gone would make GLib print a warning, hence the test.
  if (g_signal_handler_is_connected(view_, press_handler_))
    g_signal_handler_disconnect(view_, press_handler_);
}

void GtkWindowHost::minimize() { gtk_window_iconify(window_); }

void GtkWindowHost::toggle_maximize() {
  if (gtk_window_is_maximized(window_))
    gtk_window_unmaximize(window_);
  else
    gtk_window_maximize(window_);
}

void GtkWindowHost::close() { gtk_window_close(window_); }

void GtkWindowHost::start_dragging() {
  // GDK numbers mouse buttons from 1, so 0 means that no press has been noted and there is nothing
  // to start a move from.
  if (last_press_.button == 0) return;
  gtk_window_begin_move_drag(window_, static_cast<gint>(last_press_.button), last_press_.x_root,
                             last_press_.y_root, last_press_.time);
}

void GtkWindowHost::set_zoom(double factor) { webkit_web_view_set_zoom_level(view_, factor); }

namespace {

// "*.md" matching any letter case, as Windows' dialogs do.
std::string any_case_pattern(const std::string& extension) {
  // "md" becomes "*.[mM][dD]", while digits and other plain characters are copied, so "mp3"
  // becomes "*.[mM][pP]3". Only ASCII letters get both cases; the bytes of other UTF-8 characters
  // pass unchanged.
  std::string pattern = "*.";
  for (char c : extension) {
    const unsigned char u = static_cast<unsigned char>(c);
    if (g_ascii_isalpha(c)) {
      pattern += '[';
      pattern += static_cast<char>(g_ascii_tolower(u));
      pattern += static_cast<char>(g_ascii_toupper(u));
      pattern += ']';
    } else if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') {
      // Signs with a meaning in patterns are escaped, so an extension that contains one matches it
      // literally.
      pattern += '\\';
      pattern += c;
    } else {
      pattern += c;
    }
  }
  return pattern;
}

// Signal data is a bare pointer, so the callback is kept on the heap in this holder; the
// connection's destroy function frees it.
struct DialogAnswer {
  std::function<void(std::vector<fs::path>)> done;
};

}  // namespace

void GtkWindowHost::choose_paths(const DialogRequest& request,
                                 std::function<void(std::vector<fs::path>)> done) {
  const bool save = request.kind == DialogRequest::Kind::Save;
  const GtkFileChooserAction action = save                ? GTK_FILE_CHOOSER_ACTION_SAVE
                                      : request.directory ? GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER
                                                          : GTK_FILE_CHOOSER_ACTION_OPEN;
  const char* title = request.title ? request.title->c_str() : nullptr;
  // A native dialog is not a widget owned by its parent window: the reference returned here is
  // ours to release, which the response handler does.
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(title, window_, action, nullptr, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  if (save) gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  if (!save && request.multiple) gtk_file_chooser_set_select_multiple(chooser, TRUE);

  // An existing folder "/a" is simply shown. For "/a/n.md" the dialog starts in "/a", and a save
  // suggests "n.md" while an open selects that file. A bare "n.md" only fills in the name of a
  // save and does nothing for an open.
  if (request.default_path && !request.default_path->empty()) {
    const fs::path path(*request.default_path);
    // Passed so that a path that cannot be examined counts as no folder instead of throwing.
    std::error_code error;
    if (path.is_absolute() && fs::is_directory(path, error)) {
      gtk_file_chooser_set_current_folder(chooser, path.c_str());
    } else {
      if (path.is_absolute() && path.has_parent_path())
        gtk_file_chooser_set_current_folder(chooser, path.parent_path().c_str());
      if (save)
        gtk_file_chooser_set_current_name(chooser, path.filename().c_str());
      else if (path.is_absolute())
        gtk_file_chooser_set_filename(chooser, path.c_str());
    }
  }
  for (const auto& filter : request.filters) {
    GtkFileFilter* gtk_filter = gtk_file_filter_new();
    gtk_file_filter_set_name(gtk_filter, filter.name.c_str());
    for (const auto& extension : filter.extensions)
      gtk_file_filter_add_pattern(gtk_filter, any_case_pattern(extension).c_str());
    gtk_file_chooser_add_filter(chooser, gtk_filter);  // takes the filter
  }

  g_signal_connect_data(
      dialog, "response", G_CALLBACK(+[](GtkNativeDialog* native, gint response, gpointer data) {
        // Stays empty for any response but accept, so the callback also runs after a cancel and
        // the waiting call gets its answer.
        std::vector<fs::path> paths;
        if (response == GTK_RESPONSE_ACCEPT) {
          GSList* names = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(native));
          // Each name is a separate allocation: the temporary frees it once the path has copied
          // it, and g_slist_free then releases only the list.
          for (GSList* item = names; item != nullptr; item = item->next)
            paths.emplace_back(GPtr<char>(static_cast<char*>(item->data)).get());
          g_slist_free(names);
        }
        // The reference taken when the dialog was made.
        const GPtr<GtkNativeDialog> dialog(native);
        // The dialog is released at the end of this scope, after the callback has returned.
        static_cast<DialogAnswer*>(data)->done(std::move(paths));
      }),
      new DialogAnswer{std::move(done)},
      [](gpointer data, GClosure*) { delete static_cast<DialogAnswer*>(data); }, GConnectFlags(0));
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

void GtkWindowHost::restart() {
  // Set before the close, so the wish is already on record when the window starts to go away.
  restart_requested_ = true;
  gtk_window_close(window_);
}

}  // namespace qv
