/*
 * Turns what the front ends report into messages on the queues of the threads that own the
 * windows, working under the window system's lock. Keys are posted without a window and bound when
 * taken, while a pen message gets its target here. A stroke that began on a scroll bar, or that a
 * hold has taken, is remembered across calls until the pen goes up. Rotation travels through the
 * UI thread's queue when there is one, and ends in WM_SIZE sent with no lock held.
 */
#include "platform/wsys/input_dispatch.h"

#include <atomic>
#include <vector>

#include "platform/clock.h"
#include "platform/wsys/framebuffer.h"
#include "platform/wsys/message.h"
#include "platform/wsys/message_queue.h"
#include "platform/wsys/shell_internal.h"
#include "platform/wsys/window_frame.h"
#include "platform/wsys/window_tree.h"

namespace vylo::wsys {

namespace {

using Held = std::lock_guard<std::mutex>;

std::atomic<int32_t> orientation{0};
std::atomic<bool> keyDown[256];
HWND fallback = nullptr;  // under the window system's lock
HWND onBar = nullptr;     // the window whose scroll bar the pen went down on, until it goes up
bool droppingStroke = false;  // under the lock: a recognised hold took the pen until it goes up

bool isPenMessage(const MSG& m) { return m.message >= WM_MOUSEFIRST && m.message <= WM_MOUSELAST; }

// The caller holds the lock and passes a window that is not null. The time stamped here is the
// time of the report, not of its handling, which the hold recogniser relies on.
void post(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  postLocked(hwnd->owner, MSG{hwnd, message, wParam, lParam, platform::tickCountMillis(), Point{0, 0}}, false);
}

// The first visible child containing the point wins, so the order of children decides between
// overlapping windows. A point on a child's frame ends the descent at that child; w itself comes
// back when no child is hit.
HWND deepestAt(Window* w, Point p) {
  for (Window* c : w->children)
    if ((c->style & WS_VISIBLE) && windowScreenRect(c).contains(p))
      return screenRect(c).contains(p) ? deepestAt(c, p) : c;  // on its frame
  return w;
}

void postToTopLevel(UINT message, WPARAM wParam) {
  Held held(windowSystem().lock);
  for (Window* w : windowSystem().desktop.children) post(w, message, wParam, 0);
}

// With the lock held: keyboard input for the queue of the thread whose
// window would take it now, with no window of its own: the message loop
// binds it when it takes it (keyTargetLocked).
void postKeyInput(int32_t virtualKey, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND target = keyTargetLocked(virtualKey);
  if (target == nullptr) return;
  postLocked(target->owner, MSG{nullptr, message, wParam, lParam, platform::tickCountMillis(), Point{0, 0}}, false);
}

}  // namespace

// A fallback window that is no longer live counts as none.
HWND keyTargetLocked(int32_t virtualKey) {
  if (HWND shell = shellKeyTargetLocked(virtualKey)) return shell;
  WindowSystem& ws = windowSystem();
  if (ws.focus != nullptr) return ws.focus;
  for (Window* w : ws.desktop.children)
    if (w->style & WS_VISIBLE) return w;
  return fallback != nullptr && isLive(fallback) ? fallback : nullptr;
}

// The key's state is recorded even when no window takes the message, so the next report still gets
// the right bit 30.
void WindowInputSink::key(int32_t virtualKey, bool down) {
  size_t k = static_cast<size_t>(virtualKey) & 0xFF;
  bool wasDown = keysDown_[k];
  keysDown_[k] = down;
  // In the low 32 bits a first press gives 0x00000001, an auto-repeat 0x40000001 and the release
  // of a held key 0xC0000001.
  LPARAM lParam = 1 | (wasDown ? 1 << 30 : 0) | (down ? 0 : static_cast<LPARAM>(1u << 31));
  Held held(windowSystem().lock);
  postKeyInput(virtualKey, down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(virtualKey), lParam);
}

void WindowInputSink::character(uint16_t ch) {
  Held held(windowSystem().lock);
  // Key 0 serves only to choose the target; the final 1 is the repeat count.
  postKeyInput(0, WM_CHAR, ch, 1);
}

void WindowInputSink::pen(PenAction action, int32_t x, int32_t y) {
  // Noted before any early return, so penDown_ stays right through strokes that are dropped.
  if (action == PenAction::kDown) penDown_ = true;
  if (action == PenAction::kUp) penDown_ = false;
  Held held(windowSystem().lock);
  if (droppingStroke) {
    // A move keeps the dropping on. A lift ends it and is itself dropped, while a new pen-down
    // ends it and is delivered below.
    droppingStroke = action != PenAction::kDown && action != PenAction::kUp;
    if (action != PenAction::kDown) return;
  }
  WindowSystem& ws = windowSystem();
  const LPARAM screenPoint = MAKELPARAM(x, y);
  if (onBar != nullptr) {  // the bar keeps the pen until it goes up
    // The bar's window gets moves and the lift wherever the pen is, in screen coordinates. If the
    // window has died, the report goes nowhere and onBar is cleared.
    if (isLive(onBar)) post(onBar, action == PenAction::kUp ? WM_NCLBUTTONUP : WM_NCMOUSEMOVE, HTVSCROLL, screenPoint);
    if (action == PenAction::kUp || !isLive(onBar)) onBar = nullptr;
    if (action != PenAction::kDown) return;
  }
  HWND target = ws.capture != nullptr ? ws.capture : deepestAt(&ws.desktop, Point{x, y});
  // Getting the desktop back means that no window was hit.
  if (target == &ws.desktop) target = fallback != nullptr && isLive(fallback) ? fallback : nullptr;
  if (target == nullptr) return;
  // Without capture, a point outside the target's client area lies on its frame or scroll bar, so
  // it goes out as a non-client message in screen coordinates. Capture and fallback windows skip
  // this and may get client coordinates that are negative or beyond their size.
  if (ws.capture == nullptr && target != fallback && !screenRect(target).contains(Point{x, y})) {
    const bool bar = onScrollBarLocked(target, Point{x, y});
    if (bar && action == PenAction::kDown) onBar = target;
    UINT nc = action == PenAction::kDown ? WM_NCLBUTTONDOWN : action == PenAction::kUp ? WM_NCLBUTTONUP : WM_NCMOUSEMOVE;
    post(target, nc, bar ? HTVSCROLL : HTBORDER, screenPoint);
    return;
  }
  Point o = clientOrigin(target);
  UINT message = action == PenAction::kDown ? WM_LBUTTONDOWN : action == PenAction::kUp ? WM_LBUTTONUP : WM_MOUSEMOVE;
  // A lift, or a move with the pen up, carries no button.
  WPARAM buttons = action == PenAction::kDown || (action == PenAction::kMove && penDown_) ? MK_LBUTTON : 0;
  // With the client origin at (10, 30), a pen at (50, 100) is posted as (40, 70).
  post(target, message, buttons, MAKELPARAM(x - o.x, y - o.y));
}

void dropRestOfPenStroke() {
  Held held(windowSystem().lock);
  std::deque<MSG>& posted = currentQueue()->posted;
  for (auto it = posted.begin(); it != posted.end();) {
    if (it->message == WM_LBUTTONDOWN) break;  // a new stroke
    if (!isPenMessage(*it)) {
      ++it;
      continue;
    }
    const bool up = it->message == WM_LBUTTONUP;
    it = posted.erase(it);
    // The lift was already queued, so the stroke is over and nothing still to come may be dropped.
    if (up) return;
  }
  droppingStroke = true;  // the pen is still down: drop it as it comes
}

void WindowInputSink::rotate(int32_t degrees) {
  {
    Held held(windowSystem().lock);
    if (ThreadQueue* ui = uiQueue()) {
      postLocked(ui, MSG{nullptr, kRotateMessage, static_cast<WPARAM>(degrees), 0, platform::tickCountMillis(), {0, 0}},
                 false);
      return;
    }
  }
  // Runs after the block above has released the lock, because applyOrientation takes the same
  // non-recursive mutex.
  applyOrientation(degrees);  // no window draws yet
}

void WindowInputSink::close() { postToTopLevel(WM_CLOSE, 0); }

void WindowInputSink::activate(bool active) { postToTopLevel(WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE); }

void installWindowInput() {
  static WindowInputSink* sink = new WindowInputSink();  // lives as long as the process
  setInputSink(sink);
}

void setInputFallbackWindow(HWND hwnd) {
  Held held(windowSystem().lock);
  fallback = hwnd;
}

void noteKeyMessage(const MSG& msg) {
  if (msg.message != WM_KEYDOWN && msg.message != WM_KEYUP) return;
  keyDown[static_cast<size_t>(msg.wParam) & 0xFF].store(msg.message == WM_KEYDOWN, std::memory_order_release);
}

int16_t GetKeyState(int32_t virtualKey) {
  return keyDown[static_cast<size_t>(virtualKey) & 0xFF].load(std::memory_order_acquire) ? static_cast<int16_t>(0x8000)
                                                                                       : 0;
}

int32_t wsysOrientation() { return orientation.load(std::memory_order_acquire); }

void applyOrientation(int32_t degrees) {
  if (degrees != 0 && degrees != 90 && degrees != 180 && degrees != 270) return;
  int32_t old = orientation.exchange(degrees, std::memory_order_acq_rel);
  // From 90 to 270 the difference is 180, so the sides stay and only the orientation is recorded.
  // From 0 to 270 it leaves 90, and a 240x320 screen becomes 320x240.
  if ((degrees - old) % 180 == 0) return;
  Framebuffer& fb = Framebuffer::screen();
  Rect oldScreen, newScreen;
  {
    std::lock_guard<std::mutex> pixels(fb.lock());
    oldScreen = fb.bounds();
    fb.resize(oldScreen.height(), oldScreen.width());
    newScreen = fb.bounds();
  }
  std::vector<HWND> topLevel;
  std::vector<Rect> sizes;
  {
    Held held(windowSystem().lock);
    for (Window* w : windowSystem().desktop.children) {
      // Only a window that covered the old screen exactly is resized; others keep their rectangle.
      if (w->rect == oldScreen) {
        w->rect = newScreen;
        w->invalid = intersectRegion(w->invalid, newScreen);
      }
      // Windows and sizes are copied under the lock so that SendMessage can run after it is
      // released, since a window procedure may call back into functions that take it.
      topLevel.push_back(w);
      sizes.push_back(clientInset(w));
    }
    invalidateScreenArea(Region{newScreen});  // the pixels were cleared
  }
  for (size_t i = 0; i < topLevel.size(); ++i)
    SendMessage(topLevel[i], WM_SIZE, SIZE_RESTORED, MAKELPARAM(sizes[i].width(), sizes[i].height()));
}

}  // namespace vylo::wsys
