// The window system's input sink: what the front ends report becomes posted
// messages for the UI thread (the owner of the oldest top-level window).
// Keys go to the focus window (or else the top visible top-level window) as
// it is when they are taken from the queue, pen input to the capture window
// or else the window under the point, in client coordinates. Rotation is
// applied on the UI thread, whose contexts hold pointers into the
// framebuffer.
#pragma once

#include <bitset>

#include "platform/wsys/input.h"
#include "platform/wsys/message.h"

namespace vylo::wsys {

class WindowInputSink : public InputSink {
 public:
  // WM_KEYDOWN/WM_KEYUP; lParam: repeat count 1, bit 30 the key was down
  // before, bit 31 set for a release.
  void key(int32_t virtualKey, bool down) override;
  void character(uint16_t ch) override;  // WM_CHAR
  void pen(PenAction action, int32_t x, int32_t y) override;
  // Sides swap when the turn is a quarter; full-screen top-level windows
  // follow the screen and every top-level window gets WM_SIZE.
  void rotate(int32_t degrees) override;
  void close() override;                // WM_CLOSE to the top-level windows
  void activate(bool active) override;  // WM_ACTIVATE with WA_ACTIVE or WA_INACTIVE

 private:
  std::bitset<256> keysDown_;
  bool penDown_ = false;
};

// Installs the window system's sink as the one front ends report to.
void installWindowInput();

// With the window system's lock held: the window that keyboard input goes
// to now (the shell's bar for its keys, the focus window, else the top
// visible top-level window or the fallback); null for none. The sink posts
// keys and characters with no window, and GetMessage (or PeekMessage) binds
// each to this window when it takes it: a key that moves the focus sends
// the input queued behind it to the new focus, however late the queue is
// served.
HWND keyTargetLocked(int32_t virtualKey);

// The window that gets keys when no window has the focus and none is
// visible, and pen input that lands on no visible window (in screen
// coordinates); null for none. Cleared when the window is destroyed.
void setInputFallbackWindow(HWND hwnd);

// Bit 15 set while the key is down, as of the key messages retrieved so far
// (not as the front end sees it now): a key's message is read with the Shift
// state of its own time.
int16_t GetKeyState(int32_t virtualKey);
// GetMessage and PeekMessage tell it of every key message they remove.
void noteKeyMessage(const MSG& msg);

// The rest of the pen's stroke is not delivered: the calling thread's queued
// pen moves and lift go, and so do those still to come until the pen goes up
// (a recognised hold took the stroke; its lift must not tap what opened).
void dropRestOfPenStroke();

// The screen's orientation: 0, 90, 180 or 270 degrees.
int32_t wsysOrientation();
// Turns the screen (on the UI thread; the message loop calls it).
void applyOrientation(int32_t degrees);

}  // namespace vylo::wsys
