// The front end's connection to the X server and its one window: a TrueColor
// window of the framebuffer's sides times the scale, which can be told to
// show framebuffer pixels and asked whether the window manager hides it.
#pragma once

#include <xcb/xcb.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/wsys/geometry.h"
#include "platform/wsys/x11_input.h"
#include "platform/wsys/x11_pixels.h"

namespace vylo::wsys {

class X11Window {
 public:
  // Connects to display (null: $DISPLAY) and maps a window of width x height
  // framebuffer pixels. Null with *error set when it cannot.
  static std::unique_ptr<X11Window> open(const char* display, int32_t scale, int32_t width, int32_t height,
                                         std::string* error);
  ~X11Window();  // destroys the window and closes the connection
  X11Window(const X11Window&) = delete;
  X11Window& operator=(const X11Window&) = delete;

  xcb_connection_t* connection() const { return connection_; }
  xcb_window_t id() const { return window_; }
  const X11Atoms& atoms() const { return atoms_; }
  xcb_atom_t netWmState() const { return netWmState_; }

  // New framebuffer sides (rotation).
  void resize(int32_t width, int32_t height);
  // Shows the framebuffer rectangle r; src holds its pixels, rows r.width() apart.
  void show(const uint16_t* src, const Rect& r);
  // The framebuffer part an Expose covers.
  Rect exposed(const xcb_expose_event_t* e) const;
  // Whether _NET_WM_STATE holds _NET_WM_STATE_HIDDEN (a round trip).
  bool hidden();
  // The window's title followed by suffix (any thread: xcb serialises requests).
  void setTitleSuffix(const std::string& suffix);

 private:
  X11Window(xcb_connection_t* connection, int32_t scale, const X11PixelFormat& format);
  void setSizeHints(int32_t width, int32_t height);

  xcb_connection_t* connection_;
  int32_t scale_;
  X11PixelConverter converter_;
  xcb_window_t window_ = 0;
  xcb_gcontext_t gc_ = 0;
  uint8_t depth_ = 0;
  uint32_t maxRequestBytes_ = 0;
  X11Atoms atoms_;
  xcb_atom_t netWmState_ = XCB_ATOM_NONE;
  xcb_atom_t netWmStateHidden_ = XCB_ATOM_NONE;
  std::vector<uint8_t> image_;
};

}  // namespace vylo::wsys
