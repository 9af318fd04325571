// What the X server's input events mean to the handset, reported to an
// InputSink: keys through the core keyboard mapping (X's auto-repeat pairs
// become repeats), button 1 as the pen in framebuffer coordinates, the
// window manager's close as close(), unmap/map and _NET_WM_STATE_HIDDEN as
// activate(false/true). Focus changes mean nothing. Used by the front end's
// thread only.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <vector>

#include "platform/wsys/geometry.h"
#include "platform/wsys/input.h"
#include "platform/wsys/x11_keymap.h"

namespace vylo::wsys {

struct X11Atoms {
  xcb_atom_t wmProtocols = XCB_ATOM_NONE;
  xcb_atom_t wmDeleteWindow = XCB_ATOM_NONE;
};

// A KeyRelease followed at once by a KeyPress of the same keycode with the
// same time stamp: the server's auto-repeat, not the user letting go.
bool x11IsAutoRepeatPair(const xcb_generic_event_t* release, const xcb_generic_event_t* next);

class X11Input {
 public:
  X11Input(int32_t scale, const X11Atoms& atoms) : scale_(scale), atoms_(atoms) {}

  X11Keymap& keymap() { return keymap_; }
  // Pen positions are clamped to the framebuffer.
  void setScreenSize(int32_t width, int32_t height) {
    width_ = width;
    height_ = height;
  }

  // Reports the events, in order, to sink (null drops them). Events other
  // than input are skipped.
  void translate(const std::vector<xcb_generic_event_t*>& events, InputSink* sink);
  // The window manager's hidden state (_NET_WM_STATE) changed.
  void setHidden(bool hidden, InputSink* sink);

 private:
  void key(const xcb_key_press_event_t* e, bool down, bool repeat, InputSink* sink);
  void pen(PenAction action, int32_t windowX, int32_t windowY, InputSink* sink);
  void updateActive(InputSink* sink);

  int32_t scale_;
  X11Atoms atoms_;
  X11Keymap keymap_;
  int32_t width_ = 0x7FFFFFFF;
  int32_t height_ = 0x7FFFFFFF;
  int32_t pressed_[256] = {};  // virtual key (or -character) each held keycode went down as
  bool penDown_ = false;
  Point lastPen_{-1, -1};
  bool mapped_ = true;
  bool hidden_ = false;
  bool reportedActive_ = true;  // a new window starts active
};

}  // namespace vylo::wsys
