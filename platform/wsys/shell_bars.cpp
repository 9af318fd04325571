// The soft-key menu bars: bars 128, 129 and 130 built from code tables, their
// button texts and states, the keys they override, the soft keys and the pen
// acting on their two buttons, and the bar drawn at the bottom of the screen.
#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/wsys/framebuffer.h"
#include "platform/wsys/gdi.h"
#include "platform/wsys/gdi_shapes.h"
#include "platform/wsys/gdi_text.h"
#include "platform/wsys/input.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/paint.h"
#include "platform/wsys/shell_internal.h"

namespace vylo::wsys {

namespace {

using Held = std::lock_guard<std::mutex>;

constexpr LPCWSTR kBarClass = u"Vylo_MenuBar";

struct ButtonTable {
  int32_t id;
  LPCWSTR text;
  bool popup;  // the button opens a popup menu (which starts with one placeholder item)
};
struct BarTable {
  UINT id;
  ButtonTable buttons[2];
};
// The built-in menu bars: 128 (left key, right key opening the menu), 129
// and 130 (two plain keys).
constexpr BarTable kBars[] = {
    {128, {{102, u"", false}, {103, u"Menu", true}}},
    {129, {{102, u"", false}, {103, u"", false}}},
    {130, {{102, u"", false}, {103, u"", false}}},
};

// The live state of one button. The bar owns popup, which is null for a plain key and is destroyed
// with the bar in WM_DESTROY.
struct Button {
  int32_t id;
  std::u16string text;
  uint8_t state = TBSTATE_ENABLED;
  HMENU popup = nullptr;
};

// One per bar window: allocated by SHCreateMenuBar, reached through GWL_USERDATA with barOf, and
// deleted in WM_DESTROY. placedWidth stays 0 until creation has finished, which WM_SIZE uses to
// tell a turn of the screen from the first sizing.
struct Bar {
  UINT barId;
  HWND owner;
  Button buttons[2];
  int32_t placedWidth = 0;  // the screen the bar was last placed on
  int32_t placedHeight = 0;
  int32_t pressed = -1;  // the button under the pen
};

// Routing data, read by the input thread under the window system's lock.
struct Route {
  HWND bar;
  uint64_t shown;  // order of showing: the greatest takes the soft keys
  std::vector<std::pair<int32_t, UINT>> overrides;  // key, SHMBOF flags
};

std::mutex routeLock;  // taken after windowSystem().lock, never before
std::vector<Route> routes;
uint64_t showCount = 0;
HWND trackedPopup = nullptr;

Bar* barOf(HWND hwnd) { return reinterpret_cast<Bar*>(static_cast<uintptr_t>(GetWindowLong(hwnd, GWL_USERDATA))); }

// Gives the bar the next number, so showing an older bar again puts it in front for the soft keys.
// Numbers start at 1, above the 0 a new route holds.
void noteShown(HWND bar) {
  Held held(routeLock);
  for (Route& r : routes)
    if (r.bar == bar) r.shown = ++showCount;
}

// 0 means the key is not overridden or its flags were all cleared. The lock is dropped on return,
// so onKey can post and send messages without it.
UINT overrideFlags(HWND bar, int32_t vk) {
  Held held(routeLock);
  for (const Route& r : routes)
    if (r.bar == bar)
      for (const auto& o : r.overrides)
        if (o.first == vk) return o.second;
  return 0;
}

// Changes only the flag bits named in mask and adds an entry for a key seen for the first time.
// With stored flags 3, mask 1 and value 0 give (3 & ~1) | 0 = 2: SHMBOF_NODEFAULT goes and
// SHMBOF_NOTIFY stays. A bar with no route is ignored.
void setOverride(HWND bar, int32_t vk, UINT mask, UINT value) {
  Held held(routeLock);
  for (Route& r : routes) {
    if (r.bar != bar) continue;
    auto it = std::find_if(r.overrides.begin(), r.overrides.end(), [&](const auto& o) { return o.first == vk; });
    if (it == r.overrides.end()) it = r.overrides.insert(r.overrides.end(), {vk, 0});
    it->second = (it->second & ~mask) | (value & mask);
  }
}

Rect bottomRect() {
  Rect screen = Framebuffer::screen().bounds();
  return Rect{0, screen.bottom - shellBarHeight(), screen.right, screen.bottom};
}

// After a turn of the screen: back to the bottom, unless the owner had put
// the bar elsewhere (the hidden bar stays out of sight).
void place(HWND hwnd, Bar* bar) {
  // The size last placed on decides whether anything is due and where the bar used to be. Going
  // from 240 by 320 to 320 by 240, the old bottom is rows 294 to 320; a bar still there moves to
  // rows 214 to 240.
  Rect screen = Framebuffer::screen().bounds();
  if (bar->placedWidth == screen.width() && bar->placedHeight == screen.height()) return;
  int32_t oldBarHeight = bar->placedWidth > 320 ? kBarHeightLarge : kBarHeightSmall;
  Rect oldBottom{0, bar->placedHeight - oldBarHeight, bar->placedWidth, bar->placedHeight};
  // Recorded before MoveWindow, so a WM_SIZE caused by that move finds the sizes equal and returns
  // at once.
  bar->placedWidth = screen.width();
  bar->placedHeight = screen.height();
  RECT now;
  GetWindowRect(hwnd, &now);
  if (!(now == oldBottom)) return;
  Rect r = bottomRect();
  MoveWindow(hwnd, r.left, r.top, r.width(), r.height(), 1);
}

// Both painting and pressing ask this, so a greyed key is also a dead one: state 0x14 has the
// enabled bit but is refused for the indeterminate one.
bool usable(const Button& b) { return (b.state & TBSTATE_ENABLED) != 0 && (b.state & TBSTATE_INDETERMINATE) == 0; }

// What a soft key or a tap on a button does.
void pressButton(HWND hwnd, Bar* bar, int32_t index) {
  const Button& b = bar->buttons[index];
  if (!usable(b)) return;
  if (b.popup != nullptr) {
    // A menu with no items is not opened. Otherwise it grows upwards from the bar's top edge,
    // against the screen side its button is on.
    if (GetMenuItemCount(b.popup) <= 0) return;
    RECT r;
    GetWindowRect(hwnd, &r);
    UINT align = TPM_BOTTOMALIGN | (index == 0 ? TPM_LEFTALIGN : TPM_RIGHTALIGN);
    TrackPopupMenuEx(b.popup, align, index == 0 ? r.left : r.right, r.top, bar->owner, nullptr);
    return;
  }
  PostMessage(bar->owner, WM_COMMAND, static_cast<WPARAM>(b.id), 0);
}

int32_t buttonIndex(const Bar* bar, int32_t id) {
  for (int32_t i = 0; i < 2; ++i)
    if (bar->buttons[i].id == id) return i;
  return -1;
}

// Fills the whole client area itself, which is why WM_ERASEBKGND just answers 1. Each half gets
// one text inset by pad: at 240 wide and scale 1 the left runs from 4 to 116 and the right from
// 124 to 236.
void paintBar(HWND hwnd, Bar* bar) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  FillRect(dc, &r, face);
  DeleteObject(face);
  HPEN line = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HGDIOBJ oldPen = SelectObject(dc, line);
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, r.right, 0);
  if (bar->buttons[0].id != 0) {  // the empty bar has no keys to part
    MoveToEx(dc, r.right / 2, 3, nullptr);
    LineTo(dc, r.right / 2, r.bottom - 2);
  }
  SelectObject(dc, oldPen);
  DeleteObject(line);
  HGDIOBJ font = makeShellFont();
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  int32_t pad = 4 * shellScale();
  for (int32_t i = 0; i < 2; ++i) {
    const Button& b = bar->buttons[i];
    RECT half = i == 0 ? Rect{pad, 1, r.right / 2 - pad, r.bottom} : Rect{r.right / 2 + pad, 1, r.right - pad, r.bottom};
    SetTextColor(dc, GetSysColor(usable(b) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    int32_t count = static_cast<int32_t>(std::min<size_t>(b.text.size(), 256));  // the rest is clipped anyway
    DrawText(dc, b.text.data(), count, &half,
             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (i == 0 ? DT_LEFT : DT_RIGHT));
  }
  SelectObject(dc, oldFont);
  DeleteObject(font);
  EndPaint(hwnd, &ps);
}

void onKey(HWND hwnd, Bar* bar, UINT msg, WPARAM vk, LPARAM lParam) {
  bool down = msg == WM_KEYDOWN;
  UINT flags = overrideFlags(hwnd, static_cast<int32_t>(vk));
  if ((flags & SHMBOF_NOTIFY) != 0)
    PostMessage(bar->owner, WM_HOTKEY, 0, MAKELPARAM(down ? 0 : MOD_KEYUP, static_cast<int32_t>(vk)));
  if ((flags & SHMBOF_NODEFAULT) != 0) return;
  // Bit 30 is set when the key was already down, so holding a soft key presses its button once.
  bool repeat = (lParam & (1 << 30)) != 0;
  if (vk == static_cast<WPARAM>(vk::kF1) || vk == static_cast<WPARAM>(vk::kF2)) {
    if (down && !repeat) pressButton(hwnd, bar, vk == static_cast<WPARAM>(vk::kF1) ? 0 : 1);
    return;
  }
  // An overridden key the bar does not swallow goes on to the focus window.
  SHSendBackToFocusWindow(msg, vk, lParam);
}

LRESULT barProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // GWL_USERDATA is not filled until WM_CREATE has run, so the pointer comes from lpCreateParams
  // there and from barOf afterwards.
  Bar* bar = msg == WM_CREATE ? nullptr : barOf(hwnd);
  switch (msg) {
    case WM_CREATE:
      bar = static_cast<Bar*>(reinterpret_cast<CREATESTRUCT*>(lParam)->lpCreateParams);
      SetWindowLong(hwnd, GWL_USERDATA, static_cast<LONG>(reinterpret_cast<uintptr_t>(bar)));
      return 0;
    case WM_PAINT:
      paintBar(hwnd, bar);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SHOWWINDOW:
      if (wParam != 0) noteShown(hwnd);
      return 0;
    case WM_SIZE:
      if (bar != nullptr && bar->placedWidth != 0) place(hwnd, bar);  // the screen turned
      return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
      onKey(hwnd, bar, msg, wParam, lParam);
      return 0;
    case WM_LBUTTONDOWN: {
      RECT r;
      GetClientRect(hwnd, &r);
      bar->pressed = GET_X_LPARAM(lParam) < r.right / 2 ? 0 : 1;
      SetCapture(hwnd);
      return 0;
    }
    case WM_LBUTTONUP: {
      if (GetCapture() == hwnd) ReleaseCapture();
      RECT r;
      GetClientRect(hwnd, &r);
      POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      int32_t index = p.x < r.right / 2 ? 0 : 1;
      bool inside = r.contains(p);
      // Pressed only when the pen comes up in the half it went down on, so sliding off or across
      // cancels.
      if (inside && index == bar->pressed) {
        bar->pressed = -1;
        pressButton(hwnd, bar, index);
      }
      bar->pressed = -1;
      return 0;
    }
    case TB_SETBUTTONINFO: {
      auto* info = reinterpret_cast<const TBBUTTONINFO*>(static_cast<uintptr_t>(lParam));
      int32_t i = buttonIndex(bar, static_cast<int32_t>(wParam));
      if (info == nullptr || i < 0) return 0;
      // Only the fields named in dwMask change, and a null text counts as empty. The text is
      // copied into the bar's own string, so the caller's buffer need not outlive the call.
      if ((info->dwMask & TBIF_TEXT) != 0) bar->buttons[i].text = info->pszText != nullptr ? info->pszText : u"";
      if ((info->dwMask & TBIF_STATE) != 0) bar->buttons[i].state = info->fsState;
      InvalidateRect(hwnd, nullptr, 0);
      return 1;
    }
    case TB_GETBUTTONINFO: {
      auto* info = reinterpret_cast<TBBUTTONINFO*>(static_cast<uintptr_t>(lParam));
      int32_t i = buttonIndex(bar, static_cast<int32_t>(wParam));
      // Failure is -1 here, since 0 is the valid index of the left button.
      if (info == nullptr || i < 0) return -1;
      const Button& b = bar->buttons[i];
      info->idCommand = b.id;
      if ((info->dwMask & TBIF_STATE) != 0) info->fsState = b.state;
      if ((info->dwMask & TBIF_TEXT) != 0 && info->pszText != nullptr && info->cchText > 0) {
        // One place is kept for the terminator: for "Menu" with cchText 3, n is 2 and the caller
        // gets "Me".
        size_t n = std::min(b.text.size(), static_cast<size_t>(info->cchText - 1));
        std::copy_n(b.text.data(), n, info->pszText);
        info->pszText[n] = 0;
      }
      return i;
    }
    case SHCMBM_GETSUBMENU: {
      int32_t i = buttonIndex(bar, static_cast<int32_t>(lParam));
      return i < 0 ? 0 : static_cast<LRESULT>(reinterpret_cast<uintptr_t>(bar->buttons[i].popup));
    }
    case SHCMBM_OVERRIDEKEY:
      setOverride(hwnd, static_cast<int32_t>(wParam), LOWORD(static_cast<uint32_t>(lParam)),
                  HIWORD(static_cast<uint32_t>(lParam)));
      return 1;
    // The route goes first, under routeLock, so shellKeyTargetLocked can no longer pick this bar
    // while its popups and its Bar are being freed.
    case WM_DESTROY: {
      {
        Held held(routeLock);
        routes.erase(std::remove_if(routes.begin(), routes.end(), [&](const Route& r) { return r.bar == hwnd; }),
                     routes.end());
      }
      for (Button& b : bar->buttons)
        if (b.popup != nullptr) DestroyMenu(b.popup);
      SetWindowLong(hwnd, GWL_USERDATA, 0);
      delete bar;
      return 0;
    }
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

void registerBarClass() {
  static bool done = [] {
    WNDCLASS wc;
    wc.lpfnWndProc = barProc;
    wc.lpszClassName = kBarClass;
    RegisterClass(&wc);
    return true;
  }();
  (void)done;
}

}  // namespace

// place works out the former bar height by the same 320 limit, so the two must change together. A
// width of 320 gives 26, and 321 gives 52.
int32_t shellBarHeight() { return GetSystemMetrics(SM_CXSCREEN) > 320 ? kBarHeightLarge : kBarHeightSmall; }

int32_t shellScale() { return GetSystemMetrics(SM_CXSCREEN) > 320 ? 2 : 1; }

GdiObject* makeShellFont() {
  LOGFONT lf{};
  lf.lfHeight = shellScale() > 1 ? -16 : -14;
  lf.lfWeight = FW_NORMAL;
  const char16_t face[] = u"Tahoma";
  std::copy(std::begin(face), std::end(face), lf.lfFaceName);
  return CreateFontIndirect(&lf);
}

BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
  if (info == nullptr) return 0;
  static constexpr BarTable kEmptyBar{0, {{0, u"", false}, {0, u"", false}}};
  const BarTable* table = (info->dwFlags & SHCMBF_EMPTYBAR) != 0 ? &kEmptyBar : nullptr;
  for (const BarTable& t : kBars)
    if (table == nullptr && t.id == info->nToolBarId) table = &t;
  if (table == nullptr || !IsWindow(info->hwndParent)) return 0;
  startShell();
  registerBarClass();
  auto* bar = new Bar{table->id, info->hwndParent, {}, 0, 0, -1};
  for (int32_t i = 0; i < 2; ++i) {
    const ButtonTable& t = table->buttons[i];
    bar->buttons[i].id = t.id;
    bar->buttons[i].text = t.text;
    if (t.id == 0) bar->buttons[i].state = 0;  // the empty bar's keys do nothing
    if (t.popup) {
      bar->buttons[i].popup = CreatePopupMenu();
      AppendMenu(bar->buttons[i].popup, MF_STRING, 1, u"");  // the placeholder the owner replaces
    }
  }
  Rect r = bottomRect();
  HWND hwnd = CreateWindowEx(0, kBarClass, u"", WS_POPUP, r.left, r.top, r.width(), r.height(), nullptr, nullptr,
                             info->hInstRes, bar);
  if (hwnd == nullptr) {
    for (Button& b : bar->buttons)
      if (b.popup != nullptr) DestroyMenu(b.popup);
    delete bar;
    return 0;
  }
  Rect screen = Framebuffer::screen().bounds();
  bar->placedWidth = screen.width();
  bar->placedHeight = screen.height();
  {
    Held held(routeLock);
    // The route must exist before ShowWindow, because WM_SHOWWINDOW leads to noteShown, which
    // numbers only bars it finds here.
    routes.push_back(Route{hwnd, 0, {}});
  }
  ShowWindow(hwnd, SW_SHOW);
  info->hwndMB = hwnd;
  return 1;
}

void destroyMenuBarsOwnedBy(HWND owner) {
  // The handles are copied out first: DestroyWindow brings WM_DESTROY to barProc, which takes
  // routeLock itself. IsWindow is asked again for each bar, as one destruction may have ended
  // others.
  std::vector<HWND> owned;
  {
    Held held(routeLock);
    for (const Route& r : routes) owned.push_back(r.bar);
  }
  for (HWND bar : owned)
    if (IsWindow(bar) && barOf(bar) != nullptr && barOf(bar)->owner == owner) DestroyWindow(bar);
}

void setTrackedPopupWindow(HWND hwnd) {
  Held held(routeLock);
  trackedPopup = hwnd;
}

// A live tracked popup takes every key. Otherwise the visible bar with the greatest number is the
// one candidate; it takes F1 and F2 always and other keys only while their override flags are
// non-zero. Hidden bars are passed over, so hiding the latest hands the soft keys to the one shown
// before it. The caller holds windowSystem().lock, and routeLock is taken inside it.
HWND shellKeyTargetLocked(int32_t virtualKey) {
  Held held(routeLock);
  if (trackedPopup != nullptr && isLive(trackedPopup)) return trackedPopup;
  const Route* best = nullptr;
  for (const Route& r : routes)
    if (isLive(r.bar) && visibleWithAncestors(r.bar) && (best == nullptr || r.shown > best->shown)) best = &r;
  if (best == nullptr) return nullptr;
  if (virtualKey == vk::kF1 || virtualKey == vk::kF2) return best->bar;
  for (const auto& o : best->overrides)
    if (o.first == virtualKey && o.second != 0) return best->bar;
  return nullptr;
}

}  // namespace vylo::wsys
