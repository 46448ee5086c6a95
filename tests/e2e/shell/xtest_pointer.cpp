/*
 * Drives the pointer of an X display by sending XTest fake events over one connection, which the
 * constructor opens and the destructor closes. A drag is a run of moves around a button press and
 * release, with a flush and a short sleep after each event. drag() does not check the connection,
 * so usable() must have returned true first.
 */
#include "xtest_pointer.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <thread>

namespace qv::e2e {

namespace {
Display* as_display(void* display) { return static_cast<Display*>(display); }
}  // namespace

XTestPointer::XTestPointer(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}

XTestPointer::~XTestPointer() {
  if (display_ != nullptr) XCloseDisplay(as_display(display_));
}

bool XTestPointer::usable() const {
  int event = 0, error = 0, major = 0, minor = 0;
  return display_ != nullptr &&
         XTestQueryExtension(as_display(display_), &event, &error, &major, &minor);
}

void XTestPointer::drag(int from_x, int from_y, int to_x, int to_y) {
  move(from_x, from_y);
  XTestFakeButtonEvent(as_display(display_), 1, True, CurrentTime);
  pause();
  constexpr int kSteps = 40;
  // Multiplying before dividing spreads the rounding and puts the last step exactly on the target:
  // from 0 to 100 the first x is 100 * 1 / 40 = 2.
  for (int i = 1; i <= kSteps; ++i)
    move(from_x + (to_x - from_x) * i / kSteps, from_y + (to_y - from_y) * i / kSteps);
  // The target answers the drag's positions before it accepts the drop.
  for (int i = 0; i < 10; ++i) move(to_x + i % 2, to_y);
  XTestFakeButtonEvent(as_display(display_), 1, False, CurrentTime);
  pause();
}

void XTestPointer::move(int x, int y) {
  XTestFakeMotionEvent(as_display(display_), -1, x, y, CurrentTime);
  pause();
}

void XTestPointer::pause() {
  // Xlib buffers requests, so without the flush the event could sit in this process during the
  // sleep.
  XFlush(as_display(display_));
  std::this_thread::sleep_for(std::chrono::milliseconds(30));
}

}  // namespace qv::e2e
