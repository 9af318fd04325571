// Tracking a popup menu: a modal loop on the calling thread that serves every
// other message meanwhile (so the owner keeps running and is never
// deactivated), with one window per open level, keys routed to the deepest
// level, the pen captured, scrolling when a menu is taller than the room
// above the soft-key bar, and the open levels laid out again when the screen
// turns.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/wsys/framebuffer.h"
#include "platform/wsys/gdi.h"
#include "platform/wsys/gdi_shapes.h"
#include "platform/wsys/gdi_text.h"
#include "platform/wsys/input.h"
#include "platform/wsys/menu_data.h"
#include "platform/wsys/message.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/paint.h"
#include "platform/wsys/shell_internal.h"

namespace vylo::wsys {

namespace {

using Held = std::lock_guard<std::mutex>;

constexpr LPCWSTR kPopupClass = u"Vylo_Popup";
constexpr UINT kEndMessage = WM_APP + 0x3F1;
constexpr size_t kMeasuredChars = 256;  // labels are clipped: more never fits a screen

struct Level {
  std::vector<MenuItem> items;  // a copy taken when the level opens
  HWND hwnd = nullptr;
  Rect rect{0, 0, 0, 0};  // screen coordinates
  Point anchor{0, 0};     // where it opens, as TrackPopupMenuEx's point or beside its parent's item
  UINT align = 0;         // TPM_RIGHTALIGN, TPM_BOTTOMALIGN
  int32_t width = 0;      // what its labels want, before the screen's width limits it
  int32_t selected = -1;
  int32_t top = 0;        // first item shown
  bool scrolls = false;
};

struct Tracker {
  std::vector<Level> levels;
  bool done = false;
  UINT chosen = 0;
  int32_t itemHeight = 0;
  int32_t separatorHeight = 0;
  int32_t arrowHeight = 0;  // the scroll rows at the top and bottom of a scrolling level
  int32_t unit = 1;
  Rect screen{0, 0, 0, 0};  // the screen's sides the levels were laid out for
};

std::mutex trackerLock;
Tracker* tracking = nullptr;  // under trackerLock
HWND trackingWindow = nullptr;

bool isSeparator(const MenuItem& it) { return (it.flags & MF_SEPARATOR) != 0; }
bool isGrey(const MenuItem& it) { return (it.flags & (MF_GRAYED | MF_DISABLED)) != 0; }
bool isSubmenu(const MenuItem& it) { return (it.flags & MF_POPUP) != 0; }

int32_t heightOf(const Tracker& t, const MenuItem& it) { return isSeparator(it) ? t.separatorHeight : t.itemHeight; }

// The room a popup may take: between the top bar and the soft-key bar.
Rect room() {
  Rect screen = Framebuffer::screen().bounds();
  HWND top = shellTopBar();
  if (top != nullptr && IsWindowVisible(top)) screen.top += shellBarHeight();
  if (screen.height() > shellBarHeight() * 2) screen.bottom -= shellBarHeight();
  return screen;
}

// The items' area inside the level, in client coordinates.
Rect itemsArea(const Tracker& t, const Level& l) {
  Rect r{1, 1, l.rect.width() - 1, l.rect.height() - 1};
  if (l.scrolls) {
    r.top += t.arrowHeight;
    r.bottom -= t.arrowHeight;
  }
  return r;
}

// The item at a client y, or -1; its top in *itemTop.
int32_t itemAt(const Tracker& t, const Level& l, int32_t y, int32_t* itemTop = nullptr) {
  Rect area = itemsArea(t, l);
  int32_t at = area.top;
  for (int32_t i = l.top; i < static_cast<int32_t>(l.items.size()) && at < area.bottom; ++i) {
    int32_t h = heightOf(t, l.items[i]);
    if (y >= at && y < at + h) {
      if (itemTop != nullptr) *itemTop = at;
      return i;
    }
    at += h;
  }
  return -1;
}

// The last item wholly shown from l.top.
int32_t lastShown(const Tracker& t, const Level& l) {
  Rect area = itemsArea(t, l);
  int32_t at = area.top;
  int32_t last = l.top - 1;
  for (int32_t i = l.top; i < static_cast<int32_t>(l.items.size()); ++i) {
    at += heightOf(t, l.items[i]);
    if (at > area.bottom) break;
    last = i;
  }
  return last;
}

void keepSelectionShown(const Tracker& t, Level& l) {
  if (!l.scrolls || l.selected < 0) return;
  if (l.selected < l.top) l.top = l.selected;
  while (l.selected > lastShown(t, l) && l.top < l.selected) ++l.top;
}

// A scrolled level grown taller shows the rows above its top rather than
// room left empty below its last row.
void fillRoomBelow(const Tracker& t, Level& l) {
  const int32_t last = static_cast<int32_t>(l.items.size()) - 1;
  while (l.top > 0 && lastShown(t, l) == last) {
    --l.top;
    if (lastShown(t, l) < last) {
      ++l.top;
      break;
    }
  }
}

int32_t labelWidth(HDC dc, const std::u16string& text) {
  SIZE s{0, 0};
  int32_t count = static_cast<int32_t>(std::min(text.size(), kMeasuredChars));
  GetTextExtentPoint32(dc, text.data(), count, &s);
  return s.cx;
}

void openLevel(Tracker& t, HMENU menu, Point anchor, UINT align, const Rect* parentItem);

void invalidate(const Level& l) { InvalidateRect(l.hwnd, nullptr, 0); }

// Closes the levels past the first `keep`; keys then go to the deepest left.
void closeLevelsAbove(Tracker& t, size_t keep) {
  while (t.levels.size() > keep) {
    HWND w = t.levels.back().hwnd;
    t.levels.pop_back();
    DestroyWindow(w);
  }
  HWND deepest = t.levels.empty() ? nullptr : t.levels.back().hwnd;
  setTrackedPopupWindow(deepest);
  Held held(trackerLock);
  trackingWindow = deepest;
}

void finish(Tracker& t, UINT chosen) {
  t.chosen = chosen;
  t.done = true;
}

// The selected item of a level, in screen coordinates.
Rect selectedItemRect(const Tracker& t, const Level& l) {
  int32_t itemTop = itemsArea(t, l).top;
  for (int32_t i = l.top; i < l.selected; ++i) itemTop += heightOf(t, l.items[i]);
  return Rect{l.rect.left, l.rect.top + itemTop, l.rect.right, l.rect.top + itemTop + t.itemHeight};
}

// Opens the submenu of the selected item of the deepest level.
void openSelectedSubmenu(Tracker& t) {
  Level& l = t.levels.back();
  if (l.selected < 0 || !isSubmenu(l.items[l.selected]) || isGrey(l.items[l.selected])) return;
  Rect item = selectedItemRect(t, l);
  openLevel(t, l.items[l.selected].submenu, Point{item.right, item.top}, TPM_LEFTALIGN, &item);
}

// Sizes and places a level on the screen as it is now: as wide as its
// labels, as tall as its items or the room (then it scrolls), at its anchor;
// a submenu with no room on the right of its parent item opens on the left.
void placeLevel(const Tracker& t, Level& l, const Rect* parentItem) {
  Rect space = room();
  Rect screen = Framebuffer::screen().bounds();
  int32_t width = std::clamp(l.width, 60 * t.unit, screen.width());
  int32_t height = 2;
  for (const MenuItem& it : l.items) height += heightOf(t, it);
  l.scrolls = height > space.height();
  if (l.scrolls) {
    height = space.height();
  } else {
    l.top = 0;
  }
  int32_t x = (l.align & TPM_RIGHTALIGN) != 0 ? l.anchor.x - width : l.anchor.x;
  int32_t y = (l.align & TPM_BOTTOMALIGN) != 0 ? l.anchor.y - height : l.anchor.y;
  if (parentItem != nullptr && x + width > screen.right) x = parentItem->left - width;  // open to the left
  x = std::clamp(x, screen.left, screen.right - width);
  y = std::clamp(y, space.top, space.bottom - height);
  l.rect = Rect{x, y, x + width, y + height};
}

// After a turn of the screen: every open level laid out for the new sides.
// The first keeps its distance from the edges it was aligned to (a soft-key
// menu stays above the soft-key bar, at its side); each submenu opens again
// beside its parent's item.
void layOutAgain(Tracker& t) {
  Rect screen = Framebuffer::screen().bounds();
  if (screen == t.screen) return;
  Rect old = t.screen;
  t.screen = screen;  // before the moves: their WM_SIZE comes back here
  for (size_t i = 0; i < t.levels.size(); ++i) {
    Level& l = t.levels[i];
    Rect parentItem{0, 0, 0, 0};
    if (i == 0) {
      if ((l.align & TPM_RIGHTALIGN) != 0) l.anchor.x += screen.right - old.right;
      if ((l.align & TPM_BOTTOMALIGN) != 0) l.anchor.y += screen.bottom - old.bottom;
    } else {
      parentItem = selectedItemRect(t, t.levels[i - 1]);
      l.anchor = Point{parentItem.right, parentItem.top};
    }
    placeLevel(t, l, i == 0 ? nullptr : &parentItem);
    keepSelectionShown(t, l);
    fillRoomBelow(t, l);
    MoveWindow(l.hwnd, l.rect.left, l.rect.top, l.rect.width(), l.rect.height(), 1);
    invalidate(l);
  }
}

void choose(Tracker& t) {
  Level& l = t.levels.back();
  if (l.selected < 0) return;
  const MenuItem& it = l.items[l.selected];
  if (isSeparator(it) || isGrey(it)) return;
  if (isSubmenu(it)) {
    openSelectedSubmenu(t);
    return;
  }
  finish(t, it.id);
}

void moveSelection(Tracker& t, int32_t step) {
  Level& l = t.levels.back();
  int32_t n = static_cast<int32_t>(l.items.size());
  int32_t i = l.selected;
  for (int32_t tries = 0; tries < n; ++tries) {
    i = i < 0 ? (step > 0 ? 0 : n - 1) : (i + step + n) % n;
    if (!isSeparator(l.items[i])) {
      l.selected = i;
      keepSelectionShown(t, l);
      invalidate(l);
      return;
    }
  }
}

void onKey(Tracker& t, WPARAM vkey) {
  switch (static_cast<int32_t>(vkey)) {
    case vk::kUp: moveSelection(t, -1); break;
    case vk::kDown: moveSelection(t, 1); break;
    case vk::kRight: openSelectedSubmenu(t); break;
    case vk::kReturn:
    case vk::kAction:
    case vk::kF1: choose(t); break;
    case vk::kLeft:
      if (t.levels.size() > 1) closeLevelsAbove(t, t.levels.size() - 1);
      break;
    case vk::kEscape:
    case vk::kBack:
      if (t.levels.size() > 1) {
        closeLevelsAbove(t, t.levels.size() - 1);
      } else {
        finish(t, 0);
      }
      break;
    case vk::kF2: finish(t, 0); break;  // the key that opened the menu closes it
    default: break;
  }
}

// Pen input in screen coordinates.
void onPen(Tracker& t, UINT msg, Point p) {
  int32_t hit = -1;
  for (int32_t i = static_cast<int32_t>(t.levels.size()) - 1; i >= 0; --i)
    if (t.levels[i].rect.contains(p)) {
      hit = i;
      break;
    }
  if (hit < 0) {
    if (msg == WM_LBUTTONDOWN) finish(t, 0);  // a tap outside cancels
    return;
  }
  Level& l = t.levels[hit];
  Point c{p.x - l.rect.left, p.y - l.rect.top};
  Rect area = itemsArea(t, l);
  if (l.scrolls && (c.y < area.top || c.y >= area.bottom)) {
    if (msg != WM_LBUTTONDOWN) return;
    int32_t last = lastShown(t, l);
    if (c.y < area.top) l.top = std::max(0, l.top - std::max(1, last - l.top));
    else if (last < static_cast<int32_t>(l.items.size()) - 1) l.top = last;
    invalidate(l);
    return;
  }
  int32_t item = itemAt(t, l, c.y);
  if (static_cast<size_t>(hit) + 1 < t.levels.size()) {
    if (item == l.selected) return;  // still on the item whose submenu is open
    closeLevelsAbove(t, static_cast<size_t>(hit) + 1);
  }
  Level& cur = t.levels.back();
  if (item != cur.selected && (item < 0 || !isSeparator(cur.items[item]))) {
    cur.selected = item;
    invalidate(cur);
  }
  if (msg == WM_LBUTTONUP && item >= 0) choose(t);
}

void drawCheck(HDC dc, int32_t x, int32_t y, int32_t unit) {
  for (int32_t w = 0; w < 2 * unit; ++w) {
    MoveToEx(dc, x + w, y + 4 * unit, nullptr);
    LineTo(dc, x + 3 * unit + w, y + 7 * unit);
    LineTo(dc, x + 8 * unit + w, y);
  }
}

void drawArrow(HDC dc, int32_t cx, int32_t cy, int32_t size, int32_t direction) {
  // direction 0 right, -1 up, 1 down
  POINT pts[3];
  if (direction == 0) {
    pts[0] = {cx - size / 2, cy - size};
    pts[1] = {cx + size / 2, cy};
    pts[2] = {cx - size / 2, cy + size};
  } else {
    pts[0] = {cx - size, cy - direction * size / 2};
    pts[1] = {cx + size, cy - direction * size / 2};
    pts[2] = {cx, cy + direction * size / 2};
  }
  Polygon(dc, pts, 3);
}

void paintLevel(const Tracker& t, const Level& l) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(l.hwnd, &ps);
  RECT r{0, 0, l.rect.width(), l.rect.height()};
  HBRUSH back = CreateSolidBrush(GetSysColor(COLOR_MENU));
  FillRect(dc, &r, back);
  DeleteObject(back);
  HPEN frame = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_WINDOWFRAME));
  HGDIOBJ oldPen = SelectObject(dc, frame);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, 0, 0, r.right, r.bottom);
  HGDIOBJ font = makeShellFont();
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  int32_t u = t.unit;
  int32_t margin = 14 * u;
  Rect area = itemsArea(t, l);
  int32_t y = area.top;
  for (int32_t i = l.top; i < static_cast<int32_t>(l.items.size()) && y < area.bottom; ++i) {
    const MenuItem& it = l.items[i];
    int32_t h = heightOf(t, it);
    if (isSeparator(it)) {
      HPEN grey = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
      SelectObject(dc, grey);
      MoveToEx(dc, 3 * u, y + h / 2, nullptr);
      LineTo(dc, r.right - 3 * u, y + h / 2);
      SelectObject(dc, frame);
      DeleteObject(grey);
      y += h;
      continue;
    }
    bool selected = i == l.selected;
    COLORREF ink = GetSysColor(isGrey(it) ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    if (selected) {
      RECT band{area.left, y, area.right, std::min(y + h, area.bottom)};
      HBRUSH hi = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
      FillRect(dc, &band, hi);
      DeleteObject(hi);
    }
    HPEN pen = CreatePen(PS_SOLID, 1, ink);
    HBRUSH fill = CreateSolidBrush(ink);
    SelectObject(dc, pen);
    SelectObject(dc, fill);
    if ((it.flags & MF_CHECKED) != 0) drawCheck(dc, 3 * u, y + (h - 7 * u) / 2, u);
    if (isSubmenu(it)) drawArrow(dc, r.right - 7 * u, y + h / 2, 4 * u, 0);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    SelectObject(dc, frame);
    DeleteObject(pen);
    DeleteObject(fill);
    SetTextColor(dc, ink);
    RECT label{margin, y, r.right - margin, std::min(y + h, area.bottom)};
    int32_t count = static_cast<int32_t>(std::min(it.text.size(), kMeasuredChars));
    DrawText(dc, it.text.data(), count, &label, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    y += h;
  }
  if (l.scrolls) {
    HBRUSH ink = CreateSolidBrush(GetSysColor(COLOR_MENUTEXT));
    HBRUSH grey = CreateSolidBrush(GetSysColor(COLOR_GRAYTEXT));
    SelectObject(dc, l.top > 0 ? ink : grey);
    drawArrow(dc, r.right / 2, 1 + t.arrowHeight / 2, 4 * u, -1);
    bool more = lastShown(t, l) < static_cast<int32_t>(l.items.size()) - 1;
    SelectObject(dc, more ? ink : grey);
    drawArrow(dc, r.right / 2, r.bottom - 1 - t.arrowHeight / 2, 4 * u, 1);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    DeleteObject(ink);
    DeleteObject(grey);
  }
  SelectObject(dc, oldFont);
  DeleteObject(font);
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
  DeleteObject(frame);
  EndPaint(l.hwnd, &ps);
}

Tracker* trackerOf(HWND hwnd) {
  return reinterpret_cast<Tracker*>(static_cast<uintptr_t>(GetWindowLong(hwnd, GWL_USERDATA)));
}

LRESULT popupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_CREATE) {
    SetWindowLong(hwnd, GWL_USERDATA,
                  static_cast<LONG>(reinterpret_cast<uintptr_t>(
                      reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams)));
    return 0;
  }
  Tracker* t = trackerOf(hwnd);
  if (t == nullptr) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_PAINT:
      for (const Level& l : t->levels)
        if (l.hwnd == hwnd) {
          paintLevel(*t, l);
          return 0;
        }
      return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE:  // the screen turned, or a level was moved
      layOutAgain(*t);
      return 0;
    case kEndMessage:
      finish(*t, 0);
      return 0;
    case WM_KEYDOWN: {
      // A soft key held down from opening the menu must not close it again.
      bool repeat = (lParam & (1 << 30)) != 0;
      bool softKey = wParam == static_cast<WPARAM>(vk::kF1) || wParam == static_cast<WPARAM>(vk::kF2);
      if (!t->done && !(repeat && softKey)) onKey(*t, wParam);
      return 0;
    }
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP: {
      if (t->done || (msg == WM_MOUSEMOVE && (wParam & MK_LBUTTON) == 0)) return 0;
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ClientToScreen(hwnd, &p);
      onPen(*t, msg, p);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

void registerPopupClass() {
  static bool done = [] {
    WNDCLASS wc;
    wc.lpfnWndProc = popupProc;
    wc.lpszClassName = kPopupClass;
    RegisterClass(&wc);
    return true;
  }();
  (void)done;
}

void openLevel(Tracker& t, HMENU menu, Point anchor, UINT align, const Rect* parentItem) {
  Level l;
  {
    Held held(menuLock());
    Menu* m = liveMenu(menu);
    if (m == nullptr || m->items.empty()) return;
    l.items = m->items;
  }
  int32_t width = 0;
  {
    HDC dc = GetDC(nullptr);
    HGDIOBJ font = makeShellFont();
    HGDIOBJ old = SelectObject(dc, font);
    for (const MenuItem& it : l.items)
      if (!isSeparator(it)) width = std::max(width, labelWidth(dc, it.text));
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
  }
  l.width = width + 28 * t.unit + 2;
  l.anchor = anchor;
  l.align = align;
  placeLevel(t, l, parentItem);
  for (size_t i = 0; i < l.items.size(); ++i)
    if (!isSeparator(l.items[i])) {
      l.selected = static_cast<int32_t>(i);
      break;
    }
  l.hwnd = CreateWindowEx(0, kPopupClass, u"", WS_POPUP | WS_VISIBLE, l.rect.left, l.rect.top, l.rect.width(),
                          l.rect.height(), nullptr, nullptr, nullptr, &t);
  if (l.hwnd == nullptr) return;
  t.levels.push_back(std::move(l));
  closeLevelsAbove(t, t.levels.size());  // names the new level as the one keys go to
}

// The phone's call and end keys are not the menu's: they close it and go
// on to the owner, the release already queued with the press (a release
// left behind would reach the owner before its press).
bool passesOn(const MSG& m, HWND owner) {
  const bool phoneKey = m.wParam == static_cast<WPARAM>(vk::kF3) || m.wParam == static_cast<WPARAM>(vk::kF4);
  if (m.message != WM_KEYDOWN || !phoneKey || owner == nullptr) return false;
  PostMessage(owner, m.message, m.wParam, m.lParam);
  MSG up;
  if (PeekMessage(&up, nullptr, WM_KEYUP, WM_KEYUP, PM_NOREMOVE) && up.wParam == m.wParam &&
      PeekMessage(&up, nullptr, WM_KEYUP, WM_KEYUP, PM_REMOVE)) {
    PostMessage(owner, up.message, up.wParam, up.lParam);
  }
  return true;
}

}  // namespace

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int32_t x, int32_t y, HWND owner, void*) {
  if (!IsMenu(menu)) return 0;
  Tracker t;
  {
    Held held(trackerLock);
    if (tracking != nullptr) return 0;  // one popup at a time
    tracking = &t;
  }
  registerPopupClass();
  t.unit = shellScale();
  {
    HDC dc = GetDC(nullptr);
    HGDIOBJ font = makeShellFont();
    HGDIOBJ old = SelectObject(dc, font);
    TEXTMETRIC tm{};
    GetTextMetrics(dc, &tm);
    SelectObject(dc, old);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
    t.itemHeight = tm.tmHeight + 6 * t.unit;
  }
  t.separatorHeight = 5 * t.unit;
  t.arrowHeight = 10 * t.unit;
  t.screen = Framebuffer::screen().bounds();
  openLevel(t, menu, Point{x, y}, flags, nullptr);
  HWND previousCapture = GetCapture();
  if (!t.levels.empty()) {
    SetCapture(t.levels.front().hwnd);
    MSG m;
    while (!t.done) {
      if (!GetMessage(&m, nullptr, 0, 0)) {
        PostQuitMessage(static_cast<int32_t>(m.wParam));  // the loop outside ends too
        finish(t, 0);
        break;
      }
      if (passesOn(m, owner)) {
        finish(t, 0);
        break;
      }
      // Pen input for any level goes through the captured first level.
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
    if (GetCapture() == t.levels.front().hwnd) ReleaseCapture();
    if (previousCapture != nullptr && IsWindow(previousCapture)) SetCapture(previousCapture);
  }
  closeLevelsAbove(t, 0);
  {
    Held held(trackerLock);
    tracking = nullptr;
  }
  if ((flags & TPM_RETURNCMD) != 0) return static_cast<BOOL>(t.chosen);
  if (t.chosen != 0 && (flags & TPM_NONOTIFY) == 0 && owner != nullptr)
    PostMessage(owner, WM_COMMAND, t.chosen, 0);
  return t.chosen != 0;
}

HWND trackedPopupWindow() {
  Held held(trackerLock);
  return trackingWindow;
}

BOOL EndMenu() {
  Held held(trackerLock);
  if (tracking == nullptr) return 0;
  // The tracking thread ends its own loop: its state is never touched from here.
  return trackingWindow != nullptr && PostMessage(trackingWindow, kEndMessage, 0, 0);
}

}  // namespace vylo::wsys
