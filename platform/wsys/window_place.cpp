// Placement: rectangles, moves, resizes and the z-order among siblings.
#include <algorithm>

#include "platform/wsys/message.h"
#include "platform/wsys/window.h"
#include "platform/wsys/window_tree.h"

namespace vylo::wsys {

namespace {
using Held = std::lock_guard<std::mutex>;
}

BOOL GetClientRect(HWND hwnd, RECT* r) {
  Held held(windowSystem().lock);
  Window* w = liveWindow(hwnd);
  if (w == nullptr || r == nullptr) return 0;
  Rect s = w == &windowSystem().desktop ? screenRect(w) : clientInset(w);
  *r = Rect{0, 0, s.width(), s.height()};
  return 1;
}

BOOL GetWindowRect(HWND hwnd, RECT* r) {
  Held held(windowSystem().lock);
  Window* w = liveWindow(hwnd);
  if (w == nullptr || r == nullptr) return 0;
  *r = windowScreenRect(w);
  return 1;
}

BOOL ClientToScreen(HWND hwnd, POINT* p) {
  Held held(windowSystem().lock);
  Window* w = liveWindow(hwnd);
  if (w == nullptr || p == nullptr) return 0;
  Point o = clientOrigin(w);
  p->x += o.x;
  p->y += o.y;
  return 1;
}

BOOL ScreenToClient(HWND hwnd, POINT* p) {
  Held held(windowSystem().lock);
  Window* w = liveWindow(hwnd);
  if (w == nullptr || p == nullptr) return 0;
  Point o = clientOrigin(w);
  p->x -= o.x;
  p->y -= o.y;
  return 1;
}

BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int32_t x, int32_t y, int32_t width, int32_t height, UINT flags) {
  bool moved, sized;
  Rect now, client;
  {
    Held held(windowSystem().lock);
    if (!isLive(hwnd)) return 0;
    Window* w = hwnd;
    Region changed = shownArea(w);
    Rect old = w->rect;
    if (flags & SWP_NOMOVE) {
      x = old.left;
      y = old.top;
    }
    if (flags & SWP_NOSIZE) {
      width = old.width();
      height = old.height();
    }
    Rect oldClient = clientInset(w);
    w->rect = Rect{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    now = w->rect;
    client = clientInset(w);
    if (!(flags & SWP_NOZORDER)) {
      auto& siblings = w->parent->children;
      siblings.erase(std::remove(siblings.begin(), siblings.end(), w), siblings.end());
      auto at = siblings.begin();
      if (insertAfter == HWND_BOTTOM) {
        at = siblings.end();
      } else if (insertAfter != HWND_TOP) {
        auto found = std::find(siblings.begin(), siblings.end(), insertAfter);
        if (found != siblings.end()) at = found + 1;  // just below it
      }
      siblings.insert(at, w);
    }
    if (flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;
    w->invalid = intersectRegion(w->invalid, Rect{0, 0, client.width(), client.height()});
    if (!(flags & SWP_NOREDRAW)) {
      for (const Rect& r : shownArea(w)) addToRegion(&changed, r);
      invalidateScreenArea(changed);
    }
    moved = old.left != now.left || old.top != now.top;
    sized = oldClient.width() != client.width() || oldClient.height() != client.height();
  }
  // Both report the client area: its origin in the parent's client area, its size.
  if (moved) SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(now.left + client.left, now.top + client.top));
  if (sized) SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.width(), client.height()));
  return 1;
}

BOOL MoveWindow(HWND hwnd, int32_t x, int32_t y, int32_t width, int32_t height, BOOL repaint) {
  return SetWindowPos(hwnd, HWND_TOP, x, y, width, height, SWP_NOZORDER | (repaint ? 0 : SWP_NOREDRAW));
}

namespace {
Window* deepestAt(Window* w, Point p) {
  for (Window* c : w->children)
    if ((c->style & WS_VISIBLE) && windowScreenRect(c).contains(p))
      return screenRect(c).contains(p) ? deepestAt(c, p) : c;  // on its frame
  return w;
}
}  // namespace

HWND GetWindow(HWND hwnd, UINT cmd) {
  Held held(windowSystem().lock);
  Window* w = liveWindow(hwnd);
  if (w == nullptr) return nullptr;
  if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (w->parent == nullptr) return nullptr;
  const auto& siblings = w->parent->children;
  auto at = std::find(siblings.begin(), siblings.end(), w);
  switch (cmd) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    case GW_HWNDNEXT: return at + 1 < siblings.end() ? *(at + 1) : nullptr;
    case GW_HWNDPREV: return at != siblings.begin() ? *(at - 1) : nullptr;
    default: return nullptr;
  }
}

HWND WindowFromPoint(POINT p) {
  Held held(windowSystem().lock);
  Window* w = deepestAt(&windowSystem().desktop, p);
  return w == &windowSystem().desktop ? nullptr : w;
}

}  // namespace vylo::wsys
