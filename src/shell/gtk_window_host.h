/*
 * Declares a WindowHost over one GTK window and its web view. run_shell builds it ahead of the
 * facilities that call it and reads restart_requested() once the event loop has ended, so a
 * request to restart is held as a flag until then.
 */
#pragma once
// The main window as the facilities drive it: a GTK window holding the web view.

#include <cstdint>

#include "shell/window_host.h"

typedef struct _GtkWindow GtkWindow;
typedef struct _GtkWidget GtkWidget;
typedef struct _GdkEventButton GdkEventButton;
typedef struct _WebKitWebView WebKitWebView;

namespace qv {

class GtkWindowHost : public WindowHost {
 public:
  GtkWindowHost(GtkWindow* window, WebKitWebView* view, std::string label);
  ~GtkWindowHost() override;

  std::string_view label() const override { return label_; }
  void minimize() override;
  void toggle_maximize() override;
  void close() override;
  void start_dragging() override;
  void set_zoom(double factor) override;
  void choose_paths(const DialogRequest& request,
                    std::function<void(std::vector<std::filesystem::path>)> done) override;
  void restart() override;

  bool restart_requested() const { return restart_requested_; }

 private:
  // The same four values that gtk_window_begin_move_drag takes.
  struct Press {
    unsigned button = 0;
    int x_root = 0;
    int y_root = 0;
    std::uint32_t time = 0;
  };

  // Static because GObject calls a handler as a plain C function; the object comes in through
  // self.
  static int on_press(GtkWidget* widget, GdkEventButton* event, void* self);

  GtkWindow* window_;
  WebKitWebView* view_;
  std::string label_;
  Press last_press_;
  unsigned long press_handler_ = 0;
  bool restart_requested_ = false;
};

}  // namespace qv
