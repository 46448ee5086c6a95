#pragma once
// The pointer of an X display, moved and pressed through XTest as a user's hand would. Xlib's
// headers stay in the .cpp: their macros clash with the test framework's names.

#include <string>

namespace qv::e2e {

class XTestPointer {
 public:
  explicit XTestPointer(const std::string& display);
  ~XTestPointer();
  XTestPointer(const XTestPointer&) = delete;
  XTestPointer& operator=(const XTestPointer&) = delete;

  // The display is open and has the XTest extension.
  bool usable() const;
  // Presses the first button at one place, moves in small steps to the other and lets go there.
  void drag(int from_x, int from_y, int to_x, int to_y);

 private:
  void move(int x, int y);
  void pause();

  void* display_;
};

}  // namespace qv::e2e
