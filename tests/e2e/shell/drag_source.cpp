// A window that offers files to drag, as a file manager does: their URIs as text/uri-list. It
// sits at the top left of the screen, says "ready" on standard output once it is shown, and ends
// when the drag ends.
//   drag-source FILE...
#include <gtk/gtk.h>

#include <cstdio>
#include <vector>

#include "common/glib_ptr.h"

namespace {

void give_uris(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer uris) {
  gtk_selection_data_set_uris(data, static_cast<std::vector<gchar*>*>(uris)->data());
}

void end(GtkWidget*, GdkDragContext*, gpointer) { gtk_main_quit(); }

gboolean say_ready(GtkWidget*, GdkEvent*, gpointer) {
  std::puts("ready");
  std::fflush(stdout);
  return FALSE;
}

}  // namespace

int main(int argc, char** argv) {
  if (!gtk_init_check(&argc, &argv) || argc < 2) return 2;
  std::vector<qv::GPtr<char>> owned;
  std::vector<gchar*> uris;
  for (int i = 1; i < argc; ++i) {
    owned.emplace_back(g_filename_to_uri(argv[i], nullptr, nullptr));
    if (owned.back() == nullptr) return 2;
    uris.push_back(owned.back().get());
  }
  uris.push_back(nullptr);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_window_set_default_size(GTK_WINDOW(window), 200, 200);
  gtk_window_move(GTK_WINDOW(window), 0, 0);
  GtkWidget* area = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(window), area);

  GtkTargetEntry targets[] = {{const_cast<gchar*>("text/uri-list"), 0, 0}};
  gtk_drag_source_set(area, GDK_BUTTON1_MASK, targets, 1, GDK_ACTION_COPY);
  g_signal_connect(area, "drag-data-get", G_CALLBACK(give_uris), &uris);
  g_signal_connect(area, "drag-end", G_CALLBACK(end), nullptr);
  g_signal_connect(window, "map-event", G_CALLBACK(say_ready), nullptr);
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
