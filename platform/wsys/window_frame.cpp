/*
 * Lays out, paints and runs the part of a window outside its client area: the border and the
 * vertical scroll bar. scrollBarGeometry derives every rectangle from the window's size, style and
 * scroll state, and both painting and pen handling use it, so what is drawn and what is hit agree.
 * A pen press stores the pressed part in the window, moves and the release read it back, and the
 * program hears of it through WM_VSCROLL. State is read and changed under the window system lock;
 * drawing and sending happen after it is released.
 */
#include "platform/wsys/window_frame.h"

#include <algorithm>

#include "platform/wsys/gdi.h"
#include "platform/wsys/message.h"
#include "platform/wsys/message_queue.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/scroll_bar.h"

namespace vylo::wsys {

namespace {

using Held = std::lock_guard<std::mutex>;

// Keeps the thumb big enough to hit when the range is very long and its share of the trough would
// round to almost nothing.
constexpr int32_t kMinThumb = 8;

// What lies under a point of the bar (window coordinates).
ScrollPart partAt(const ScrollBarGeometry& g, Point p) {
  // A disabled bar has no parts, so presses on it do nothing.
  if (!g.enabled || !g.bar.contains(p)) return kNoPart;
  if (g.up.contains(p)) return kLineUp;
  if (g.down.contains(p)) return kLineDown;
  // In a trough too short for a thumb, only the arrows respond.
  if (!g.thumb.empty()) {
    if (g.thumb.contains(p)) return kThumb;
    return p.y < g.thumb.top ? kPageUp : kPageDown;
  }
  return kNoPart;
}

Point windowOrigin(const Window* w) {
  Rect r = windowScreenRect(w);
  return Point{r.left, r.top};
}

// The caller holds the lock. The wake lets the owning thread come round to painting.
void invalidateFrameLocked(Window* w) {
  w->frameInvalid = true;
  if (w->owner != nullptr) w->owner->wake.notify_all();
}

void drawArrow(HDC dc, const Rect& r, bool up, bool pushed, bool enabled) {
  drawPushFrame(dc, r, pushed);
  const int32_t shift = pushed ? 1 : 0;
  const int32_t cx = r.left + (r.width() - 1) / 2 + shift;
  const int32_t cy = r.top + r.height() / 2 + shift;
  const COLORREF color = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
  // Four rows of 1, 3, 5 and 7 pixels starting at the tip, which is the top row for up and the
  // bottom row for down.
  for (int32_t i = 0; i < 4; ++i) {
    const int32_t y = up ? cy - 2 + i : cy + 1 - i;
    fillWithColor(dc, Rect{cx - i, y, cx + i + 1, y + 1}, color);
  }
}

// The track position for a thumb whose top is at offset from the trough's top.
int32_t positionAt(const ScrollBarState& s, const ScrollBarGeometry& g, int32_t offset) {
  const int32_t movable = g.trough.height() - g.thumb.height();
  // The number of steps the top position can take: a range of 0 to 99 with page 10 gives 99 - 9 =
  // 90.
  const int64_t span = static_cast<int64_t>(s.max) - s.min - std::max<int64_t>(static_cast<int64_t>(s.page) - 1, 0);
  if (movable <= 0 || span <= 0) return s.min;
  offset = std::clamp(offset, 0, movable);
  // Adding half of movable rounds to the nearest position: with 60 movable pixels and span 90,
  // offset 21 is 31.5 and becomes 32. The 64-bit product cannot overflow.
  return static_cast<int32_t>(s.min + (static_cast<int64_t>(offset) * span + movable / 2) / movable);
}

LRESULT sendScroll(HWND hwnd, UINT request, int32_t position) {
  // Only the low 16 bits of the position fit in the message: 70000 arrives as 4464.
  return SendMessage(hwnd, WM_VSCROLL, request | (static_cast<uint32_t>(position) & 0xFFFF) << 16, 0);
}

}  // namespace

bool scrollRangeNeeded(const ScrollBarState& s) {
  // The page must be smaller than the number of positions: for 0 to 9, page 9 still scrolls and
  // page 10 does not.
  return s.max > s.min && static_cast<int64_t>(s.page) <= static_cast<int64_t>(s.max) - s.min;
}

void clampScrollState(ScrollBarState* s) {
  const int64_t count = static_cast<int64_t>(s->max) - s->min + 1;
  if (count <= 0) {
    s->page = 0;
  } else if (static_cast<int64_t>(s->page) > count) {
    s->page = static_cast<UINT>(count);
  }
  // The last position that still fills a page: 90 for 0 to 99 with page 10, or max itself for a
  // page of 0 or 1.
  const int64_t top = static_cast<int64_t>(s->max) - std::max<int64_t>(static_cast<int64_t>(s->page) - 1, 0);
  // The outer bound is min, so a reversed range ends up at min.
  s->pos = static_cast<int32_t>(std::max<int64_t>(s->min, std::min<int64_t>(s->pos, top)));
}

// Results are in window coordinates, and the caller holds the lock. Rectangles not reached before
// an early return stay as constructed.
ScrollBarGeometry scrollBarGeometry(const Window* w) {
  ScrollBarGeometry g;
  if ((w->style & WS_VSCROLL) == 0) return g;
  const ScrollBarState& s = w->vscroll;
  const Rect inset = clientInset(w);
  // The left inset stands for the right border's width as well; the max keeps the bar from getting
  // a negative width in a narrow window.
  g.bar = Rect{inset.right, inset.top, std::max(inset.right, w->rect.width() - inset.left), inset.bottom};
  // In a low window the arrows shrink to half the bar each and leave no trough.
  const int32_t arrow = std::min(GetSystemMetrics(SM_CYVSCROLL), g.bar.height() / 2);
  g.up = Rect{g.bar.left, g.bar.top, g.bar.right, g.bar.top + arrow};
  g.down = Rect{g.bar.left, g.bar.bottom - arrow, g.bar.right, g.bar.bottom};
  g.trough = Rect{g.bar.left, g.up.bottom, g.bar.right, g.down.top};
  g.enabled = scrollRangeNeeded(s);
  if (!g.enabled) return g;
  const int64_t count = static_cast<int64_t>(s.max) - s.min + 1;
  const int32_t length = g.trough.height();
  // The thumb takes the page's share of the trough: 100 pixels, 100 positions and page 10 give 10
  // pixels. Without a page it is as tall as an arrow.
  int32_t thumb = s.page == 0 ? arrow : static_cast<int32_t>(length * static_cast<int64_t>(s.page) / count);
  thumb = std::max(thumb, kMinThumb);
  if (thumb > length) return g;  // no room for a thumb
  const int32_t movable = length - thumb;
  const int64_t span = count - 1 - std::max<int64_t>(static_cast<int64_t>(s.page) - 1, 0);
  // During a drag the thumb follows the pen even if the program has not updated pos.
  const int32_t at = s.pressedPart == kThumb ? s.trackPos : s.pos;
  const int32_t offset = span > 0 ? static_cast<int32_t>(static_cast<int64_t>(movable) * (at - s.min) / span) : 0;
  g.thumb = Rect{g.bar.left, g.trough.top + offset, g.bar.right, g.trough.top + offset + thumb};
  return g;
}

bool onScrollBarLocked(const Window* w, Point screen) {
  if ((w->style & WS_VSCROLL) == 0) return false;
  Point o = windowOrigin(w);
  return scrollBarGeometry(w).bar.contains(Point{screen.x - o.x, screen.y - o.y});
}

DWORD setWindowStyle(HWND hwnd, DWORD style) {
  DWORD old;
  Rect client;
  bool sized = false;
  {
    Held held(windowSystem().lock);
    if (!isLive(hwnd)) return 0;
    old = hwnd->style;
    // Only the border and scroll bar bits alter the layout; a change to the others is stored
    // without repainting.
    if (((old ^ style) & (WS_BORDER | WS_VSCROLL)) == 0) {
      hwnd->style = style;
      return old;
    }
    Region changed = shownArea(hwnd);
    Rect oldClient = clientInset(hwnd);
    hwnd->style = style;
    client = clientInset(hwnd);
    // Invalid parts beyond the new client area are cut off.
    hwnd->invalid = intersectRegion(hwnd->invalid, Rect{0, 0, client.width(), client.height()});
    // Areas shown before and after the change are both redrawn.
    for (const Rect& r : shownArea(hwnd)) addToRegion(&changed, r);
    invalidateScreenArea(changed);
    invalidateFrameLocked(hwnd);
    sized = oldClient.width() != client.width() || oldClient.height() != client.height();
  }
  // Sent unlocked, and only if the client size really changed.
  if (sized) SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.width(), client.height()));
  return old;
}

void paintFrame(HWND hwnd) {
  Region clip;
  Point origin;
  Rect whole;
  DWORD style;
  ScrollBarGeometry g;
  int32_t pressed;
  {
    Held held(windowSystem().lock);
    if (!isLive(hwnd) || !hwnd->frameInvalid) return;
    // Cleared before drawing, so a change that arrives while the frame is being painted sets it
    // again and is not lost.
    hwnd->frameInvalid = false;
    clip = frameArea(hwnd);
    if (clip.empty()) return;
    origin = windowOrigin(hwnd);
    whole = Rect{0, 0, hwnd->rect.width(), hwnd->rect.height()};
    style = hwnd->style;
    g = scrollBarGeometry(hwnd);
    pressed = hwnd->vscroll.pressedPart;
  }
  HDC dc = createScreenDC(origin, std::move(clip));
  if (style & WS_BORDER) fillWithColor(dc, whole, GetSysColor(COLOR_WINDOWFRAME));  // the client is clipped out
  if (style & WS_VSCROLL) {
    fillWithColor(dc, g.trough, GetSysColor(COLOR_SCROLLBAR));
    if (!g.up.empty()) drawArrow(dc, g.up, true, pressed == kLineUp, g.enabled);
    if (!g.down.empty()) drawArrow(dc, g.down, false, pressed == kLineDown, g.enabled);
    if (!g.thumb.empty()) drawPushFrame(dc, g.thumb, false);
  }
  deleteScreenDC(dc);
}

// Decides under the lock what the pen did, then sends without it. A press fixes the part until
// release, wherever the pen goes.
void scrollBarPen(HWND hwnd, UINT message, Point screen) {
  ScrollPart part = kNoPart;
  int32_t track = 0;
  {
    Held held(windowSystem().lock);
    if (!isLive(hwnd)) return;
    ScrollBarState& s = hwnd->vscroll;
    const ScrollBarGeometry g = scrollBarGeometry(hwnd);
    const Point o = windowOrigin(hwnd);
    const Point p{screen.x - o.x, screen.y - o.y};
    if (message == WM_NCLBUTTONDOWN) {
      part = partAt(g, p);
      s.pressedPart = part;
      s.trackPos = s.pos;
      // Remembers where on the thumb the pen landed, so that the thumb does not jump to the pen at
      // the first move.
      if (part == kThumb) s.grab = p.y - g.thumb.top;
      if (part == kNoPart) return;
    } else if (message == WM_NCMOUSEMOVE) {
      if (s.pressedPart != kThumb) return;
      track = positionAt(s, g, p.y - s.grab - g.trough.top);
      // Moves too small to change the position send nothing.
      if (track == s.trackPos) return;
      s.trackPos = track;
      part = kThumb;
    } else {
      part = static_cast<ScrollPart>(s.pressedPart);
      track = s.trackPos;
      s.pressedPart = kNoPart;
      // A release with no press on the bar before it.
      if (part == kNoPart) return;
    }
    invalidateFrameLocked(hwnd);
  }
  if (message == WM_NCLBUTTONDOWN) {
    // Indexed by ScrollPart, so the order must match the enum. The thumb has no entry and is kept
    // out by the test below.
    static constexpr UINT kRequests[] = {0, SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN};
    if (part != kThumb) sendScroll(hwnd, kRequests[part], 0);
  } else if (message == WM_NCMOUSEMOVE) {
    sendScroll(hwnd, SB_THUMBTRACK, track);
  } else {
    if (part == kThumb) sendScroll(hwnd, SB_THUMBPOSITION, track);
    sendScroll(hwnd, SB_ENDSCROLL, 0);
    // The handlers may have destroyed the window or set a new pos, so it is looked up again before
    // trackPos takes over the final position.
    Held held(windowSystem().lock);
    if (isLive(hwnd)) hwnd->vscroll.trackPos = hwnd->vscroll.pos;
  }
}

void fillWithColor(HDC dc, const Rect& r, COLORREF color) {
  if (r.empty()) return;
  HBRUSH brush = CreateSolidBrush(color);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
}

void drawPushFrame(HDC dc, const Rect& r, bool pushed) {
  if (r.empty()) return;
  const COLORREF face = GetSysColor(COLOR_BTNFACE), light = GetSysColor(COLOR_BTNHIGHLIGHT),
                 shadow = GetSysColor(COLOR_BTNSHADOW), dark = GetSysColor(COLOR_WINDOWFRAME);
  fillWithColor(dc, r, face);
  // Two rings, each a top-left and a bottom-right colour.
  const COLORREF rings[2][2] = {{pushed ? shadow : face, pushed ? light : dark},
                                {pushed ? dark : light, pushed ? face : shadow}};
  Rect e = r;
  for (const auto& ring : rings) {
    // Too small for another ring; the face colour stays.
    if (e.width() < 2 || e.height() < 2) break;
    fillWithColor(dc, Rect{e.left, e.bottom - 1, e.right, e.bottom}, ring[1]);
    fillWithColor(dc, Rect{e.right - 1, e.top, e.right, e.bottom}, ring[1]);
    // Top and left stop one pixel short, so the shared corners keep the bottom-right colour.
    fillWithColor(dc, Rect{e.left, e.top, e.right - 1, e.top + 1}, ring[0]);
    fillWithColor(dc, Rect{e.left, e.top, e.left + 1, e.bottom - 1}, ring[0]);
    e = Rect{e.left + 1, e.top + 1, e.right - 1, e.bottom - 1};
  }
}

}  // namespace vylo::wsys
