// Focus and capture: one of each for the whole system.
#include "platform/wsys/message.h"
#include "platform/wsys/window.h"
#include "platform/wsys/window_tree.h"

namespace vylo::wsys {

namespace {
using Held = std::lock_guard<std::mutex>;
WPARAM handleWord(HWND h) { return static_cast<WPARAM>(reinterpret_cast<uintptr_t>(h)); }
}  // namespace

// The new focus is recorded before either message goes out, so a handler calling GetFocus already
// sees it. A null result means a dead handle or that nothing had the focus.
HWND SetFocus(HWND hwnd) {
  HWND old;
  {
    Held held(windowSystem().lock);
    if (hwnd != nullptr && !isLive(hwnd)) return nullptr;
    old = windowSystem().focus;
    if (old == hwnd) return old;
    windowSystem().focus = hwnd;
  }
  // Sent without the lock, since handlers may call back in, even to SetFocus.
  if (old != nullptr) SendMessage(old, WM_KILLFOCUS, handleWord(hwnd), 0);
  if (hwnd != nullptr) SendMessage(hwnd, WM_SETFOCUS, handleWord(old), 0);
  return old;
}

HWND GetFocus() {
  Held held(windowSystem().lock);
  return windowSystem().focus;
}

HWND SetCapture(HWND hwnd) {
  HWND old;
  {
    Held held(windowSystem().lock);
    if (hwnd != nullptr && !isLive(hwnd)) return nullptr;
    old = windowSystem().capture;
    windowSystem().capture = hwnd;
  }
  // Capturing again for the same window sends nothing.
  if (old != nullptr && old != hwnd)
    SendMessage(old, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(reinterpret_cast<uintptr_t>(hwnd)));
  return old;
}

BOOL ReleaseCapture() {
  // Going through SetCapture tells the holder with WM_CAPTURECHANGED; the result is 1 even when
  // nothing was captured.
  SetCapture(nullptr);
  return 1;
}

HWND GetCapture() {
  Held held(windowSystem().lock);
  return windowSystem().capture;
}

}  // namespace vylo::wsys
