/*
 * Implements window classes, the life of a window and its basic state on top of the shared window
 * system record. Public calls look a handle up under the global lock, change or copy what they
 * need, and release the lock before sending messages, because handlers call back into these
 * functions and the mutex is not recursive. After a send, code that goes on using the window
 * generally has to look it up again, since a handler may have destroyed it. Creation links a
 * window into its parent's children and the live set; destruction undoes both before the memory is
 * freed.
 */
#include "platform/wsys/window.h"

#include <algorithm>

#include "platform/wsys/controls.h"
#include "platform/wsys/gdi.h"
#include "platform/wsys/message.h"
#include "platform/wsys/message_queue.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/paint.h"
#include "platform/wsys/window_frame.h"
#include "platform/wsys/timer_table.h"
#include "platform/wsys/shell_internal.h"
#include "platform/wsys/window_tree.h"

namespace vylo::wsys {

namespace {

using Held = std::lock_guard<std::mutex>;

// The result points into the class vector, so it holds only under the lock and until a class is
// added or removed.
WindowClass* findClass(LPCWSTR name) {
  if (name == nullptr) return nullptr;
  for (WindowClass& c : windowSystem().classes)
    if (c.name == name) return &c;
  return nullptr;
}

LPARAM handleWord(const void* p) { return static_cast<LPARAM>(reinterpret_cast<uintptr_t>(p)); }

}  // namespace

ATOM RegisterClass(const WNDCLASS* wc) {
  if (wc == nullptr || wc->lpszClassName == nullptr || wc->lpfnWndProc == nullptr) return 0;
  Held held(windowSystem().lock);
  if (findClass(wc->lpszClassName) != nullptr) return 0;
  WindowClass c{*wc, wc->lpszClassName};
  c.wc.lpszClassName = nullptr;  // the caller's string may go; the name is kept
  windowSystem().classes.push_back(c);
  // Taken from the size of the list after the insertion: the first entry in an empty list gives
  // 0xC001.
  return static_cast<ATOM>(0xC000 + windowSystem().classes.size());
}

BOOL UnregisterClass(LPCWSTR className, HINSTANCE) {
  Held held(windowSystem().lock);
  auto& classes = windowSystem().classes;
  WindowClass* c = findClass(className);
  if (c == nullptr) return 0;
  // The pointer's distance from the start of the vector is the index. Windows of this class live
  // on, as creation copied the name, procedure and background into them.
  classes.erase(classes.begin() + (c - classes.data()));
  return 1;
}

BOOL GetClassInfo(HINSTANCE, LPCWSTR className, WNDCLASS* out) {
  Held held(windowSystem().lock);
  WindowClass* c = findClass(className);
  if (c == nullptr || out == nullptr) return 0;
  *out = c->wc;
  // The stored name pointer was nulled at registration, so the caller gets its own string back.
  out->lpszClassName = className;
  return 1;
}

HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int32_t x, int32_t y,
                    int32_t width, int32_t height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  ThreadQueue* owner = currentQueue();
  auto* w = new Window();
  {
    Held held(windowSystem().lock);
    WindowClass* c = findClass(className);
    // A child needs a live parent or creation fails; for other windows the parent argument is
    // ignored and the desktop takes its place.
    Window* p = (style & WS_CHILD) ? liveWindow(parent) : &windowSystem().desktop;
    if (c == nullptr || p == nullptr) {
      delete w;
      return nullptr;
    }
    // The default in x also replaces y, and the default in width also replaces height, whatever
    // was passed there. For a child the defaults are position 0, 0 and an empty size.
    if (x == CW_USEDEFAULT || width == CW_USEDEFAULT) {
      Rect area = (style & WS_CHILD) ? Rect{0, 0, 0, 0} : workArea();
      if (x == CW_USEDEFAULT) {
        x = area.left;
        y = area.top;
      }
      if (width == CW_USEDEFAULT) {
        width = area.width();
        height = area.height();
      }
    }
    w->className = c->name;
    w->proc = c->wc.lpfnWndProc;
    w->background = c->wc.hbrBackground;
    w->style = style;
    w->exStyle = exStyle;
    // For a child the menu argument is not a menu but its id.
    w->id = (style & WS_CHILD) ? static_cast<LONG>(reinterpret_cast<uintptr_t>(menu)) : 0;
    // Bytes are rounded up to whole 4-byte words, so 6 extra bytes give (6 + 3) / 4 = 2 words; a
    // negative count gives none.
    w->words.assign(static_cast<size_t>(std::max(c->wc.cbWndExtra, 0) + 3) / 4, 0);
    if (windowName != nullptr) w->text = windowName;
    w->parent = p;
    w->rect = Rect{x, y, x + std::max(width, 0), y + std::max(height, 0)};
    w->owner = owner;
    // The whole client area and the frame start out invalid, so the first painting covers
    // everything.
    Rect client = clientInset(w);
    addToRegion(&w->invalid, Rect{0, 0, client.width(), client.height()});
    w->eraseWanted = true;
    w->frameInvalid = true;
    // The front of the list is the top of the z-order.
    p->children.insert(p->children.begin(), w);
    windowSystem().live.insert(w);  // on top: it covers others but uncovers nothing
  }
  // Filled by position: the structure has height before width and y before x. The coordinates are
  // those left after the defaults were applied.
  CREATESTRUCT cs{param, instance, menu, (style & WS_CHILD) ? parent : nullptr, height, width, y, x,
                  static_cast<LONG>(style), windowName, className, exStyle};
  // A refused window goes through the normal destruction, so its procedure still sees WM_DESTROY
  // and WM_NCDESTROY and can release what it had set up.
  if (SendMessage(w, WM_CREATE, 0, handleWord(&cs)) == -1) {
    DestroyWindow(w);
    return nullptr;
  }
  Rect client;
  {
    Held held(windowSystem().lock);
    // Measured only now because the WM_CREATE handler may have changed the window's size or style,
    // or destroyed it.
    client = isLive(w) ? clientInset(w) : Rect{0, 0, 0, 0};
  }
  SendMessage(w, WM_SIZE, SIZE_RESTORED, MAKELPARAM(client.width(), client.height()));
  SendMessage(w, WM_MOVE, 0, MAKELPARAM(x + client.left, y + client.top));
  if ((style & WS_CHILD) == 0) shellTopLevelChanged();
  // Any of the handlers above may have destroyed the window, and the caller must not get a dead
  // handle.
  return IsWindow(w) ? w : nullptr;
}

HWND CreateWindow(LPCWSTR className, LPCWSTR windowName, DWORD style, int32_t x, int32_t y, int32_t width,
                  int32_t height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}

// Works in three locked stretches with messages between them. The window stays live through
// WM_DESTROY, its children's destruction and WM_NCDESTROY, so handlers can still use its handle
// and words; only then is it unlinked and freed.
BOOL DestroyWindow(HWND hwnd) {
  std::vector<Window*> children;
  bool topLevel;
  {
    Held held(windowSystem().lock);
    // The flag makes a nested call from a handler return 0, so the window is torn down and deleted
    // once.
    if (!isLive(hwnd) || hwnd->destroying) return 0;
    topLevel = hwnd->parent == &windowSystem().desktop;
    hwnd->destroying = true;
    // The area must be read while the window still counts as visible; the clearing of WS_VISIBLE
    // below would lose it.
    Region uncovered = shownArea(hwnd);
    hwnd->style &= ~WS_VISIBLE;
    invalidateScreenArea(uncovered);
    WindowSystem& ws = windowSystem();
    // Cleared directly rather than through SetFocus and SetCapture, so no WM_KILLFOCUS or
    // WM_CAPTURECHANGED goes out from here.
    if (ws.focus != nullptr && isAncestor(hwnd, ws.focus)) ws.focus = nullptr;
    if (ws.capture != nullptr && isAncestor(hwnd, ws.capture)) ws.capture = nullptr;
  }
  SendMessage(hwnd, WM_DESTROY, 0, 0);
  {
    Held held(windowSystem().lock);
    // A copy, because each child takes itself out of the parent's list while the loop below runs.
    // A child that has gone meanwhile fails the isLive test.
    children = hwnd->children;
  }
  for (Window* c : children) DestroyWindow(c);
  SendMessage(hwnd, WM_NCDESTROY, 0, 0);
  {
    // Leaving the live set and dropping messages and timers happen under one lock, so SetTimer
    // cannot slip in a new timer for a window about to be freed.
    Held held(windowSystem().lock);
    auto& siblings = hwnd->parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
    windowSystem().live.erase(hwnd);
    forgetWindowMessages(hwnd);
    forgetWindowTimers(hwnd);
  }
  delete hwnd;
  if (topLevel) {
    forgetFullScreen(hwnd);
    shellTopLevelChanged();
  }
  return 1;
}

BOOL IsWindow(HWND hwnd) {
  Held held(windowSystem().lock);
  return isLive(hwnd);
}

// Only SW_HIDE hides; every other command just shows, without a change of size or z-order. A call
// that changes nothing sends no message.
BOOL ShowWindow(HWND hwnd, int32_t cmd) {
  bool show = cmd != SW_HIDE;
  bool was;
  {
    Held held(windowSystem().lock);
    if (!isLive(hwnd)) return 0;
    was = (hwnd->style & WS_VISIBLE) != 0;
    if (was == show) return was;
  }
  SendMessage(hwnd, WM_SHOWWINDOW, show, 0);
  HWND newFocus = nullptr;
  bool moveFocus = false;
  {
    Held held(windowSystem().lock);
    // The WM_SHOWWINDOW handler ran without the lock and may have destroyed the window.
    if (!isLive(hwnd)) return was;
    if (show) hwnd->style |= WS_VISIBLE;
    // The area is taken while WS_VISIBLE is set in both cases: showing sets the bit before this
    // line, hiding clears it after.
    Region changed = shownArea(hwnd);  // what it now covers, or uncovers
    if (!show) hwnd->style &= ~WS_VISIBLE;
    invalidateScreenArea(changed);
    HWND focus = windowSystem().focus;
    if (!show && focus != nullptr && isAncestor(hwnd, focus)) {
      moveFocus = true;
      // Focus may not stay in a hidden window: it goes to the parent, or to no window if this one
      // is top-level.
      newFocus = hwnd->parent != &windowSystem().desktop ? hwnd->parent : nullptr;
    }
  }
  // Left until here because SetFocus takes the lock itself and sends messages.
  if (moveFocus) SetFocus(newFocus);
  if (GetParent(hwnd) == nullptr) shellTopLevelChanged();
  return was;
}

BOOL IsWindowVisible(HWND hwnd) {
  Held held(windowSystem().lock);
  return isLive(hwnd) && visibleWithAncestors(hwnd);
}

// Returns whether the window was disabled before, so 0 means it was enabled or the handle is dead.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
  bool wasDisabled;
  {
    Held held(windowSystem().lock);
    if (!isLive(hwnd)) return 0;
    wasDisabled = (hwnd->style & WS_DISABLED) != 0;
    // Already in the wanted state. Past this test the bit is known to be wrong, which is why
    // flipping it is enough.
    if (wasDisabled == !enable) return wasDisabled;
    hwnd->style ^= WS_DISABLED;
  }
  SendMessage(hwnd, WM_ENABLE, enable ? 1 : 0, 0);
  return wasDisabled;
}

// Looks at the window's own bit only; a disabled ancestor does not count, unlike in
// IsWindowVisible.
BOOL IsWindowEnabled(HWND hwnd) {
  Held held(windowSystem().lock);
  return isLive(hwnd) && (hwnd->style & WS_DISABLED) == 0;
}

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_SETFONT: {
      {
        Held held(windowSystem().lock);
        if (!isLive(hwnd)) return 0;
        hwnd->font = reinterpret_cast<GdiObject*>(static_cast<uintptr_t>(wParam));
      }
      // The low word of lParam asks for a redraw.
      if (LOWORD(static_cast<uint32_t>(lParam)) != 0) InvalidateRect(hwnd, nullptr, 1);
      return 0;
    }
    case WM_GETFONT: {
      Held held(windowSystem().lock);
      return isLive(hwnd) ? static_cast<LRESULT>(reinterpret_cast<uintptr_t>(hwnd->font)) : 0;
    }
    case WM_NCLBUTTONDOWN:
    case WM_NCMOUSEMOVE:
    case WM_NCLBUTTONUP:
      // These messages carry screen coordinates, which scrollBarPen turns into window coordinates.
      if (wParam == HTVSCROLL) scrollBarPen(hwnd, msg, Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return 0;
    case WM_ERASEBKGND: {
      HBRUSH brush;
      {
        Held held(windowSystem().lock);
        // Only the brush handle is copied under the lock; the filling is done without it. A window
        // with no brush answers 0, meaning not erased.
        brush = isLive(hwnd) ? hwnd->background : nullptr;
      }
      RECT client;
      if (brush == nullptr || !GetClientRect(hwnd, &client)) return 0;
      return FillRect(reinterpret_cast<HDC>(static_cast<uintptr_t>(wParam)), &client, brush) != 0 ? 1 : 0;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    default:
      return 0;
  }
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  return proc != nullptr ? proc(hwnd, msg, wParam, lParam) : 0;
}

LONG GetWindowLong(HWND hwnd, int32_t index) {
  Held held(windowSystem().lock);
  if (!isLive(hwnd)) return 0;
  switch (index) {
    case GWL_WNDPROC: return static_cast<LONG>(reinterpret_cast<uintptr_t>(hwnd->proc));
    case GWL_ID: return hwnd->id;
    case GWL_STYLE: return static_cast<LONG>(hwnd->style);
    case GWL_EXSTYLE: return static_cast<LONG>(hwnd->exStyle);
    case GWL_USERDATA: return hwnd->userData;
    default:
      // The index counts bytes: 8 reads the third word, while 6 or an index past the end gives 0.
      if (index >= 0 && index % 4 == 0 && static_cast<size_t>(index / 4) < hwnd->words.size())
        return hwnd->words[index / 4];
      return 0;
  }
}

LONG SetWindowLong(HWND hwnd, int32_t index, LONG value) {
  // Handed on before the lock is taken, as setWindowStyle locks for itself and may send WM_SIZE.
  if (index == GWL_STYLE) return static_cast<LONG>(setWindowStyle(hwnd, static_cast<DWORD>(value)));
  Held held(windowSystem().lock);
  if (!isLive(hwnd)) return 0;
  LONG old;
  switch (index) {
    case GWL_WNDPROC:
      old = static_cast<LONG>(reinterpret_cast<uintptr_t>(hwnd->proc));
      hwnd->proc = reinterpret_cast<WNDPROC>(static_cast<uintptr_t>(value));
      return old;
    case GWL_ID: old = hwnd->id; hwnd->id = value; return old;
    case GWL_EXSTYLE: old = static_cast<LONG>(hwnd->exStyle); hwnd->exStyle = static_cast<DWORD>(value); return old;
    case GWL_USERDATA: old = hwnd->userData; hwnd->userData = value; return old;
    default:
      if (index >= 0 && index % 4 == 0 && static_cast<size_t>(index / 4) < hwnd->words.size()) {
        old = hwnd->words[index / 4];
        hwnd->words[index / 4] = value;
        return old;
      }
      // Callers cannot tell this 0 from a previous value of 0.
      return 0;
  }
}

HWND GetParent(HWND hwnd) {
  Held held(windowSystem().lock);
  if (!isLive(hwnd) || hwnd->parent == &windowSystem().desktop) return nullptr;
  return hwnd->parent;
}

HWND GetDesktopWindow() { return &windowSystem().desktop; }

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId) {
  Held held(windowSystem().lock);
  // The process id is always 1, even for a dead window; only the thread id becomes 0 then.
  if (processId != nullptr) *processId = 1;
  return isLive(hwnd) ? hwnd->owner->id : 0;
}

HWND GetDlgItem(HWND parent, int32_t id) {
  Held held(windowSystem().lock);
  Window* p = liveWindow(parent);
  if (p == nullptr) return nullptr;
  // Direct children only; grandchildren are not searched.
  for (Window* child : p->children)  // top first
    if (child->id == id) return child;
  return nullptr;
}

int32_t GetDlgCtrlID(HWND hwnd) { return GetWindowLong(hwnd, GWL_ID); }

BOOL SetWindowText(HWND hwnd, LPCWSTR text) {
  {
    Held held(windowSystem().lock);
    if (!isLive(hwnd)) return 0;
    hwnd->text = text != nullptr ? text : u"";
    // Only static controls are repainted here; for any other class the new text is merely stored.
    if (hwnd->className == WC_STATIC) {  // shows its text
      Rect client = clientInset(hwnd);
      addToRegion(&hwnd->invalid, Rect{0, 0, client.width(), client.height()});
      hwnd->eraseWanted = true;
      hwnd->owner->wake.notify_all();
    }
    // Only top-level windows go on to the shell call, which waits until the lock is released.
    if (hwnd->parent != &windowSystem().desktop) return 1;
  }
  shellTopLevelChanged();
  return 1;
}

// Returns a copy made under the lock, so a later SetWindowText cannot change it.
std::u16string windowText(HWND hwnd) {
  Held held(windowSystem().lock);
  return isLive(hwnd) ? hwnd->text : std::u16string();
}

}  // namespace vylo::wsys
