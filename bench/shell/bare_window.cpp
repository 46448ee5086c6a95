// bench-shell-bare: a bare WebKitGTK window showing the same page from the same scheme, for
// comparison with the program: no bridge, no facilities, no context, no commands.
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <string>

#include "config/app_config.h"
#include "platform/embedded_front_end.h"
#include "shell/asset_scheme.h"

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  const qv::EmbeddedAssetSet assets = qv::embedded_front_end();
  const std::string policy = qv::content_security_policy();
  WebKitWebContext* context = webkit_web_context_new();
  qv::register_asset_scheme(context, assets, policy);
  WebKitWebView* view = WEBKIT_WEB_VIEW(webkit_web_view_new_with_context(context));
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 1280, 840);
  gtk_window_set_position(GTK_WINDOW(window), GTK_WIN_POS_CENTER);
  gtk_window_set_decorated(GTK_WINDOW(window), FALSE);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  webkit_web_view_load_uri(view, "quorvane://localhost/index.html");
  gtk_widget_show_all(window);
  gtk_main();
  return 0;
}
