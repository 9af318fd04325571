// The top bar: the foreground window's text across the top of the screen,
// hidden while the foreground window asked for full screen. Also the focus
// hand-back.
#include <algorithm>
#include <atomic>
#include <mutex>
#include <string>
#include <unordered_set>

#include "platform/wsys/framebuffer.h"
#include "platform/wsys/gdi.h"
#include "platform/wsys/gdi_shapes.h"
#include "platform/wsys/gdi_text.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/paint.h"
#include "platform/wsys/shell_internal.h"

namespace vylo::wsys {

namespace {

using Held = std::lock_guard<std::mutex>;

constexpr LPCWSTR kTopBarClass = u"Vylo_TopBar";
// Runs refresh on the bar's own thread; other threads reach it through shellTopLevelChanged.
constexpr UINT kRefreshMessage = WM_APP + 0x3F0;

std::atomic<HWND> topBar{nullptr};
// True while a refresh message is waiting, so that a burst of window changes posts one message.
std::atomic<bool> refreshPosted{false};
std::mutex fullScreenLock;
std::unordered_set<HWND> fullScreenWindows;  // windows that hid the top bar

// Keeps the shell's own windows from counting as the foreground window. The literals must match
// the names their classes are registered under, such as kBarClass for the menu bars.
bool isShellClass(const std::u16string& name) {
  return name == kTopBarClass || name == u"Vylo_MenuBar" || name == u"Vylo_Popup";
}

bool wantsFullScreen(HWND hwnd) {
  Held held(fullScreenLock);
  return hwnd != nullptr && fullScreenWindows.count(hwnd) != 0;
}

// Takes the window system's lock, so call it only without that lock held; the mutex is not
// recursive.
HWND foregroundWindow() {
  Held held(windowSystem().lock);
  return foregroundWindowLocked();
}

// Shows or hides the bar for the foreground window and repaints its text.
void refresh(HWND bar) {
  // Cleared before the state is read, so a change arriving during the refresh posts another one
  // instead of being lost.
  refreshPosted.store(false);
  HWND front = foregroundWindow();
  ShowWindow(bar, wantsFullScreen(front) ? SW_HIDE : SW_SHOWNA);
  InvalidateRect(bar, nullptr, 0);
}

// The Done button's part of the bar: its right end, as wide as "OK" with room to tap.
Rect doneRect(const RECT& bar) { return Rect{bar.right - 40 * shellScale(), 0, bar.right, bar.bottom}; }

HWND doneTarget() {
  HWND front = foregroundWindow();
  return hasDoneButton(front) ? front : nullptr;
}

void paintDoneButton(HDC dc, const RECT& bar) {
  Rect r = doneRect(bar);
  HPEN line = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_CAPTIONTEXT));
  HGDIOBJ oldPen = SelectObject(dc, line);
  MoveToEx(dc, r.left, r.top + 3 * shellScale(), nullptr);
  LineTo(dc, r.left, r.bottom - 3 * shellScale());
  SelectObject(dc, oldPen);
  DeleteObject(line);
  DrawText(dc, u"OK", 2, &r, DT_SINGLELINE | DT_VCENTER | DT_CENTER | DT_NOPREFIX);
}

void paintTopBar(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT r;
  GetClientRect(hwnd, &r);
  HBRUSH back = CreateSolidBrush(GetSysColor(COLOR_ACTIVECAPTION));
  FillRect(dc, &r, back);
  DeleteObject(back);
  std::u16string text;
  {
    Held held(windowSystem().lock);
    // The text is copied under the lock and drawn after it; doneTarget below takes the same lock
    // again and would deadlock inside this block.
    if (Window* w = foregroundWindowLocked()) text = w->text;
  }
  HGDIOBJ font = makeShellFont();
  HGDIOBJ oldFont = SelectObject(dc, font);
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
  int32_t pad = 4 * shellScale();
  RECT inner{pad, 0, r.right - pad, r.bottom};
  if (doneTarget() != nullptr) {
    paintDoneButton(dc, r);
    // At 240 wide and scale 1 the button starts at 240 - 40 = 200, so the text ends at 196.
    inner.right = doneRect(r).left - pad;
  }
  int32_t count = static_cast<int32_t>(std::min<size_t>(text.size(), 256));  // the rest is clipped anyway
  DrawText(dc, text.data(), count, &inner, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
  SelectObject(dc, oldFont);
  DeleteObject(font);
  EndPaint(hwnd, &ps);
}

LRESULT topBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT:
      paintTopBar(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case kRefreshMessage:
      refresh(hwnd);
      return 0;
    case WM_LBUTTONDOWN:
      SetCapture(hwnd);
      return 0;
    case WM_LBUTTONUP: {
      // Done acts on the release over it, so a pen that slides off cancels.
      if (GetCapture() == hwnd) ReleaseCapture();
      RECT r;
      GetClientRect(hwnd, &r);
      HWND target = doneTarget();
      if (target != nullptr && doneRect(r).contains(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}))
        PostMessage(target, WM_COMMAND, IDOK, 0);
      return 0;
    }
    case WM_SIZE: {
      Rect screen = Framebuffer::screen().bounds();
      RECT r;
      GetWindowRect(hwnd, &r);
      // The comparison ends the recursion: the WM_SIZE that follows this move finds the right size
      // and does nothing.
      if (r.width() != screen.width() || r.height() != shellBarHeight())
        MoveWindow(hwnd, 0, 0, screen.width(), shellBarHeight(), 1);  // the screen turned
      return 0;
    }
    case WM_DESTROY: {
      HWND self = hwnd;
      // Clears topBar only if it still names this window; the exchange overwrites self on a
      // mismatch, hence the copy.
      topBar.compare_exchange_strong(self, nullptr);
      return 0;
    }
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

void startShell() {
  if (topBar.load() != nullptr && IsWindow(topBar.load())) return;
  static bool registered = [] {
    WNDCLASS wc;
    wc.lpfnWndProc = topBarProc;
    wc.lpszClassName = kTopBarClass;
    RegisterClass(&wc);
    return true;
  }();
  (void)registered;
  Rect screen = Framebuffer::screen().bounds();
  HWND bar = CreateWindowEx(0, kTopBarClass, u"", WS_POPUP, 0, 0, screen.width(), shellBarHeight(), nullptr,
                            nullptr, nullptr, nullptr);
  // A refresh posted to an earlier, destroyed bar may have left the flag set, which would block
  // later posts.
  refreshPosted.store(false);
  topBar.store(bar);
  refresh(bar);
}

HWND shellTopBar() { return topBar.load(); }

int32_t topBarReserve() { return topBar.load() != nullptr ? shellBarHeight() : 0; }

// The first match in the desktop's child list is the front one. The pointer is good only while the
// caller holds the lock.
Window* foregroundWindowLocked() {
  for (Window* w : windowSystem().desktop.children)
    if ((w->style & WS_VISIBLE) != 0 && !isShellClass(w->className)) return w;
  return nullptr;
}

void shellTopLevelChanged() {
  HWND bar = topBar.load();
  // The first caller sets the flag and posts; others return until refresh clears it. A failed post
  // clears it too, or no later change would be reported.
  if (bar == nullptr || refreshPosted.exchange(true)) return;
  if (!PostMessage(bar, kRefreshMessage, 0, 0)) refreshPosted.store(false);
}

BOOL SHFullScreen(HWND hwnd, DWORD state) {
  if (!IsWindow(hwnd)) return 0;
  {
    Held held(fullScreenLock);
    // With both flags given, the show wins, as it comes second. The wish is kept even before the
    // shell starts, and startShell's refresh applies it.
    if ((state & SHFS_HIDETASKBAR) != 0) fullScreenWindows.insert(hwnd);
    if ((state & SHFS_SHOWTASKBAR) != 0) fullScreenWindows.erase(hwnd);
  }
  HWND bar = topBar.load();
  if (bar == nullptr) return 1;
  if (GetWindowThreadProcessId(bar, nullptr) == GetCurrentThreadId()) {
    refresh(bar);
  } else {
    shellTopLevelChanged();
  }
  return 1;
}

// Entries are keyed by handle, so one left behind could apply to a later window given the same
// value.
void forgetFullScreen(HWND hwnd) {
  {
    Held held(fullScreenLock);
    fullScreenWindows.erase(hwnd);
  }
  forgetDoneButton(hwnd);
}

void SHSendBackToFocusWindow(UINT msg, WPARAM wParam, LPARAM lParam) {
  if (HWND focus = GetFocus()) SendMessage(focus, msg, wParam, lParam);
}

}  // namespace vylo::wsys
