/*
 * Keeps track of what each window has to repaint and hands out the screen contexts to do it with.
 * InvalidateRect grows a window's invalid region and wakes its owner, takePaintMessage then
 * reports the window to the message loop, and BeginPaint or ValidateRect empties the region again.
 * The window fields are used under windowSystem().lock, a plain mutex that SendMessage also takes,
 * so it is released before any message is sent.
 */
#include "platform/wsys/paint.h"

#include "platform/wsys/device_context.h"
#include "platform/wsys/framebuffer.h"
#include "platform/wsys/message.h"
#include "platform/wsys/paint_queue.h"
#include "platform/wsys/window_frame.h"
#include "platform/wsys/window_tree.h"

namespace vylo::wsys {

namespace {

using Held = std::lock_guard<std::mutex>;

Rect clientBounds(const Window* w) {
  Rect inset = clientInset(w);
  return Rect{0, 0, inset.width(), inset.height()};
}

// An invalid frame counts even when the client region is empty, but only for a window with a
// border or a scroll bar.
bool waitsForPaint(const Window* w) {
  return !w->invalid.empty() || (w->frameInvalid && (w->style & (WS_BORDER | WS_VSCROLL)) != 0);
}

}  // namespace

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  Held held(windowSystem().lock);
  if (!isLive(hwnd)) return 0;
  Rect r = rect != nullptr ? intersect(*rect, clientBounds(hwnd)) : clientBounds(hwnd);
  addToRegion(&hwnd->invalid, r);
  // The erase request sticks: a later call with erase 0 does not withdraw it.
  if (erase) hwnd->eraseWanted = true;
  if (!r.empty()) hwnd->owner->wake.notify_all();
  return 1;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  // waitsForPaint also looks at the frame, so emptying the client region alone would not settle a
  // window whose frame is invalid.
  if (rect == nullptr) paintFrame(hwnd);
  Held held(windowSystem().lock);
  if (!isLive(hwnd)) return 0;
  if (rect == nullptr) {
    hwnd->invalid.clear();
  } else {
    subtractFromRegion(&hwnd->invalid, *rect);
  }
  // A partial validation keeps the erase request for the area that is left.
  if (hwnd->invalid.empty()) hwnd->eraseWanted = false;
  return 1;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL) {
  Held held(windowSystem().lock);
  if (!isLive(hwnd)) return 0;
  Rect bounds = regionBounds(hwnd->invalid);
  if (rect != nullptr) *rect = bounds;
  return bounds.empty() ? 0 : 1;
}

BOOL UpdateWindow(HWND hwnd) {
  bool pending;
  {
    Held held(windowSystem().lock);
    if (!isLive(hwnd)) return 0;
    // Decided under the lock but acted on after it, since SendMessage locks the same mutex.
    pending = waitsForPaint(hwnd) && visibleWithAncestors(hwnd);
  }
  if (pending) SendMessage(hwnd, WM_PAINT, 0, 0);
  return 1;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  paintFrame(hwnd);
  bool erase;
  {
    Held held(windowSystem().lock);
    if (!isLive(hwnd) || ps == nullptr) return nullptr;
    Point o = clientOrigin(hwnd);
    // The invalid region is in client coordinates and is moved to the screen before the two are
    // intersected: with the origin at (10, 30), {0, 0, 20, 20} becomes {10, 30, 30, 50}.
    Region clip = intersectRegions(visibleRegion(hwnd), offsetRegion(hwnd->invalid, o.x, o.y));
    ps->rcPaint = regionBounds(hwnd->invalid);
    erase = hwnd->eraseWanted;
    // Emptied after the clip and bounds are taken and before the procedure draws, so that an
    // InvalidateRect made while painting survives and brings another WM_PAINT.
    hwnd->invalid.clear();
    hwnd->eraseWanted = false;
    ps->hdc = createScreenDC(o, std::move(clip));
  }
  // The procedure runs without the lock; the context is clipped to the update area.
  ps->fErase = erase && SendMessage(hwnd, WM_ERASEBKGND, static_cast<WPARAM>(reinterpret_cast<uintptr_t>(ps->hdc)),
                                    0) == 0;
  return ps->hdc;
}

BOOL EndPaint(HWND, const PAINTSTRUCT* ps) {
  if (ps != nullptr && ps->hdc != nullptr) deleteScreenDC(ps->hdc);
  return 1;
}

HDC GetDC(HWND hwnd) {
  Held held(windowSystem().lock);
  if (hwnd == nullptr) return createScreenDC(Point{0, 0}, Region{Framebuffer::screen().bounds()});
  if (!isLive(hwnd)) return nullptr;
  return createScreenDC(clientOrigin(hwnd), visibleRegion(hwnd));
}

int32_t ReleaseDC(HWND, HDC dc) {
  if (dc == nullptr) return 0;
  deleteScreenDC(dc);
  return 1;
}

bool takePaintMessage(ThreadQueue* q, HWND filter, UINT min, UINT max, MSG* out) {
  // A range of 0 to 0 means no filter on the message number.
  if (!(min == 0 && max == 0) && (WM_PAINT < min || WM_PAINT > max)) return false;
  std::vector<Window*> all;
  collectWindows(&windowSystem().desktop, &all);
  for (Window* w : all) {
    if (w->owner != q || !waitsForPaint(w) || (filter != nullptr && w != filter)) continue;
    if (!visibleWithAncestors(w)) continue;
    *out = MSG{w, WM_PAINT, 0, 0, 0, Point{0, 0}};
    return true;
  }
  return false;
}

}  // namespace vylo::wsys
