/*
 * Keeps the vertical scroll state stored in each window and scrolls client areas by repainting
 * them. The setters and getters copy chosen fields between a SCROLLINFO and the window's vscroll
 * under the window system's lock, with fMask deciding which; the position calls are thin wrappers
 * that ask for SIF_POS alone. ScrollWindowEx moves child rectangles and invalidates under the same
 * lock. Style changes and WM_MOVE wait until the lock is released.
 */
#include "platform/wsys/scroll_bar.h"

#include <vector>

#include "platform/wsys/message.h"
#include "platform/wsys/message_queue.h"
#include "platform/wsys/window_frame.h"

namespace vylo::wsys {

namespace {

using Held = std::lock_guard<std::mutex>;

constexpr int32_t kNullRegion = 1;
constexpr int32_t kSimpleRegion = 2;

}  // namespace

int32_t SetScrollInfo(HWND hwnd, int32_t bar, const SCROLLINFO* info, BOOL redraw) {
  if (bar != SB_VERT || info == nullptr) return 0;
  DWORD style;
  int32_t pos;
  {
    Held held(windowSystem().lock);
    if (!isLive(hwnd)) return 0;
    ScrollBarState& s = hwnd->vscroll;
    if (info->fMask & SIF_RANGE) {
      s.min = info->nMin;
      s.max = info->nMax;
    }
    if (info->fMask & SIF_PAGE) s.page = info->nPage;
    if (info->fMask & SIF_POS) s.pos = info->nPos;
    // Clamped once after all fields are in, so a new range and position given together are checked
    // against each other. With range 0 to 99 and page 10, a position of 95 becomes 99 - 10 + 1 =
    // 90, and 90 is returned.
    clampScrollState(&s);
    // A drag in progress keeps its own track position; otherwise it follows the clamped position.
    if (s.pressedPart == kNoPart) s.trackPos = s.pos;
    pos = s.pos;
    style = hwnd->style;
    if (info->fMask & (SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL)) {
      const bool shown = scrollRangeNeeded(s) || (info->fMask & SIF_DISABLENOSCROLL) != 0;
      style = shown ? style | WS_VSCROLL : style & ~WS_VSCROLL;
    }
    if (redraw && (hwnd->style & WS_VSCROLL)) {
      hwnd->frameInvalid = true;
      hwnd->owner->wake.notify_all();
    }
  }
  setWindowStyle(hwnd, style);  // shows or hides the bar: WM_SIZE when the client area changes
  return pos;
}

BOOL GetScrollInfo(HWND hwnd, int32_t bar, SCROLLINFO* info) {
  if (bar != SB_VERT || info == nullptr) return 0;
  Held held(windowSystem().lock);
  if (!isLive(hwnd)) return 0;
  const ScrollBarState& s = hwnd->vscroll;
  if (info->fMask & SIF_RANGE) {
    info->nMin = s.min;
    info->nMax = s.max;
  }
  if (info->fMask & SIF_PAGE) info->nPage = s.page;
  if (info->fMask & SIF_POS) info->nPos = s.pos;
  if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s.trackPos;
  return 1;
}

int32_t SetScrollPos(HWND hwnd, int32_t bar, int32_t pos, BOOL redraw) {
  const int32_t previous = GetScrollPos(hwnd, bar);
  // The mask holds SIF_POS alone, so the range, page and bar visibility stay as they are.
  SCROLLINFO info;
  info.fMask = SIF_POS;
  info.nPos = pos;
  SetScrollInfo(hwnd, bar, &info, redraw);
  return previous;
}

int32_t GetScrollPos(HWND hwnd, int32_t bar) {
  SCROLLINFO info;
  info.fMask = SIF_POS;
  return GetScrollInfo(hwnd, bar, &info) ? info.nPos : 0;
}

int32_t ScrollWindowEx(HWND hwnd, int32_t dx, int32_t dy, const RECT* scroll, const RECT* clip, void*, RECT* update,
                       UINT flags) {
  // Filled under the lock and sent after it, because a WM_MOVE handler may call back into
  // functions that take the same non-recursive mutex.
  std::vector<std::pair<HWND, LPARAM>> moved;
  Rect area;
  {
    Held held(windowSystem().lock);
    if (!isLive(hwnd)) return 0;
    const Rect inset = clientInset(hwnd);
    const Rect client{0, 0, inset.width(), inset.height()};
    area = scroll != nullptr ? intersect(*scroll, client) : client;
    if (clip != nullptr) area = intersect(area, *clip);
    // A zero move invalidates nothing of the client area, and the call answers kNullRegion.
    if (dx == 0 && dy == 0) area = Rect{0, 0, 0, 0};
    if (flags & SW_SCROLLCHILDREN) {
      Region before, after;
      for (Window* c : hwnd->children) {
        if (scroll != nullptr && intersect(c->rect, *scroll).empty()) continue;
        for (const Rect& r : shownArea(c)) addToRegion(&before, r);
        c->rect = Rect{c->rect.left + dx, c->rect.top + dy, c->rect.right + dx, c->rect.bottom + dy};
        const Rect ci = clientInset(c);
        moved.emplace_back(c, MAKELPARAM(c->rect.left + ci.left, c->rect.top + ci.top));
      }
      // The children's pixels are not carried along: their old and new places are repainted.
      for (Window* c : hwnd->children)
        for (const Rect& r : shownArea(c)) addToRegion(&after, r);
      for (const Rect& r : after) addToRegion(&before, r);
      if (!moved.empty()) invalidateScreenArea(before);
    }
    // The pixels are repainted rather than copied: the whole area is invalid
    // and erased, whether or not SW_INVALIDATE and SW_ERASE ask for it.
    if (!area.empty()) {
      // invalidateScreenArea works in screen coordinates, so the client rectangle is shifted by
      // the client origin.
      const Point o = clientOrigin(hwnd);
      invalidateScreenArea(Region{Rect{area.left + o.x, area.top + o.y, area.right + o.x, area.bottom + o.y}});
    }
  }
  if (update != nullptr) *update = area;
  for (const auto& [child, position] : moved) SendMessage(child, WM_MOVE, 0, position);
  return area.empty() ? kNullRegion : kSimpleRegion;
}

}  // namespace vylo::wsys
