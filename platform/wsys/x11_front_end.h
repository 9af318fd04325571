// The X11 front end: one window showing Framebuffer::screen() enlarged by a
// whole scale (nearest neighbour), and the user's input reported to the
// installed InputSink. It talks to the X server through libxcb, linked in
// statically; no helper process.
//
// Threads: start() connects and maps the window on the caller's thread, then
// starts the front end's own thread. That thread alone reads X events and
// calls the sink (key, character, pen, close, activate); it shows the
// framebuffer's changed part (takeChanged under the framebuffer's lock) at
// most 60 times a second, and the exposed part after an Expose. A framebuffer
// of new sides (rotation) resizes the window. stop() wakes the thread, joins
// it, then destroys the window and closes the connection; the destructor
// stops too. If the server goes away the thread prints one line on stderr,
// calls the sink's close() and ends; stop() must still be called to join it.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <thread>

namespace vylo::wsys {

class X11FrontEnd {
 public:
  X11FrontEnd() = default;
  ~X11FrontEnd() { stop(); }
  X11FrontEnd(const X11FrontEnd&) = delete;
  X11FrontEnd& operator=(const X11FrontEnd&) = delete;

  // Opens display (the X display name, e.g. ":0"), maps the window and starts
  // the thread. A display that cannot be opened or used gives one line on
  // stderr and false: the caller goes on headless.
  bool start(const char* display, int32_t scale);
  // Ends the thread (joined) and the window. Does nothing when not started.
  // Not from the sink's calls: they run on the thread stop() joins.
  void stop();

  bool started() const { return thread_.joinable(); }
  // The X window's id, for tests that look at it from outside.
  uint32_t window() const { return window_; }
  // Appends suffix to the window's title (see X11Window::setTitleSuffix).
  void setTitleSuffix(const std::string& suffix);

 private:
  struct State;
  void run();

  State* state_ = nullptr;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  int wakeFds_[2] = {-1, -1};  // stop() writes to [1] to end the thread's poll
  uint32_t window_ = 0;
};

// The scale VYLO_SCALE asks for (1 to 8); 2 when unset or not a number in range.
int32_t x11ScaleFromEnvironment();

}  // namespace vylo::wsys
