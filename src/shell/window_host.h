#pragma once
// What the facilities need of the window and its web view. The GTK shell implements it; every
// method runs on the main thread.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

struct DialogFilter {
  std::string name;
  std::vector<std::string> extensions;  // without the dot: "md", "csv"
};

struct DialogRequest {
  enum class Kind { Open, Save };
  Kind kind = Kind::Open;
  std::optional<std::string> title;
  std::optional<std::string> default_path;
  bool directory = false;  // open: choose a folder
  bool multiple = false;   // open: choose several
  std::vector<DialogFilter> filters;
};

class WindowHost {
 public:
  virtual ~WindowHost() = default;

  virtual std::string_view label() const = 0;  // "main"
  virtual void minimize() = 0;
  virtual void toggle_maximize() = 0;
  virtual void close() = 0;
  // Moves the window with the pointer while the button that pressed the drag region is held.
  virtual void start_dragging() = 0;
  virtual void set_zoom(double factor) = 0;
  // Shows a file dialog; `done` gets the chosen paths, none when the user cancelled.
  virtual void choose_paths(const DialogRequest& request,
                            std::function<void(std::vector<std::filesystem::path>)> done) = 0;
  // Ends the event loop and starts the program again.
  virtual void restart() = 0;
};

}  // namespace qv
