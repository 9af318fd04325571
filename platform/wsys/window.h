// Windows: classes, creation and destruction, the window tree with its
// z-order, visibility, focus, capture, window words and placement.
// A window's frame (WS_BORDER, WS_VSCROLL: scroll_bar.h) lies inside its
// window rectangle, around and beside the client area; without them the two
// are the same. Top-level windows are the children of a hidden desktop
// window covering the screen; among siblings the window created or raised
// last is on top.
#pragma once

#include <cstdint>
#include <string>

#include "platform/wsys/win_types.h"

namespace vylo::wsys {

static_assert(sizeof(void*) == 4, "window words hold pointers in 32 bits");

using LONG = int32_t;
using ATOM = uint16_t;
using WCHAR = char16_t;
using LPCWSTR = const char16_t*;
using HINSTANCE = void*;
struct Menu;
using HMENU = Menu*;  // a child window's id travels in this handle, as on the handset

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int32_t cbClsExtra = 0;
  int32_t cbWndExtra = 0;  // bytes of window words from index 0, in steps of 4
  HINSTANCE hInstance = nullptr;
  void* hIcon = nullptr;
  void* hCursor = nullptr;
  HBRUSH hbrBackground = nullptr;
  LPCWSTR lpszMenuName = nullptr;
  LPCWSTR lpszClassName = nullptr;
};

// WM_CREATE's lParam points to one of these.
struct CREATESTRUCT {
  void* lpCreateParams;
  HINSTANCE hInstance;
  HMENU hMenu;
  HWND hwndParent;
  int32_t cy, cx, y, x;
  LONG style;
  LPCWSTR lpszName;
  LPCWSTR lpszClass;
  DWORD dwExStyle;
};

// Styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_BORDER = 0x00800000;  // a 1-pixel frame around the client area
constexpr DWORD WS_VSCROLL = 0x00200000;  // a vertical scroll bar right of the client area
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr int32_t CW_USEDEFAULT = static_cast<int32_t>(0x80000000);

// Window words.
constexpr int32_t GWL_WNDPROC = -4;
constexpr int32_t GWL_ID = -12;
constexpr int32_t GWL_STYLE = -16;
constexpr int32_t GWL_EXSTYLE = -20;
constexpr int32_t GWL_USERDATA = -21;

// ShowWindow.
constexpr int32_t SW_HIDE = 0;
constexpr int32_t SW_SHOWNORMAL = 1;
constexpr int32_t SW_SHOW = 5;
constexpr int32_t SW_SHOWNA = 8;

// SetWindowPos.
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;

// Classes. RegisterClass fails (0) for a name already registered.
ATOM RegisterClass(const WNDCLASS* wc);
BOOL UnregisterClass(LPCWSTR className, HINSTANCE instance);
BOOL GetClassInfo(HINSTANCE instance, LPCWSTR className, WNDCLASS* out);

// Creation sends WM_CREATE (a result of -1 refuses the window: NULL), then
// WM_SIZE and WM_MOVE. CW_USEDEFAULT places a top-level window on the work
// area. The calling thread owns the window and serves its messages.
HWND CreateWindowEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, int32_t x, int32_t y,
                    int32_t width, int32_t height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
HWND CreateWindow(LPCWSTR className, LPCWSTR windowName, DWORD style, int32_t x, int32_t y, int32_t width,
                  int32_t height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
// WM_DESTROY to the window, then its children are destroyed (each the same
// way), then WM_NCDESTROY. Sends waiting for any of them return 0, their
// posted messages and timers go, focus and capture are dropped.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);

BOOL ShowWindow(HWND hwnd, int32_t cmd);  // the previous visibility
BOOL IsWindowVisible(HWND hwnd);          // visible with every ancestor
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

LONG GetWindowLong(HWND hwnd, int32_t index);
LONG SetWindowLong(HWND hwnd, int32_t index, LONG value);  // the previous value

// Focus: WM_KILLFOCUS to the old window (wParam the new), WM_SETFOCUS to the
// new (wParam the old). One focus for the whole system.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
// Capture: pen input goes to this window wherever it lands.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();

// Rectangles: client coordinates (origin 0, 0) and screen coordinates.
BOOL GetClientRect(HWND hwnd, RECT* r);
BOOL GetWindowRect(HWND hwnd, RECT* r);
BOOL ClientToScreen(HWND hwnd, POINT* p);
BOOL ScreenToClient(HWND hwnd, POINT* p);
// Position in the parent's client coordinates. WM_MOVE and WM_SIZE follow a
// change, each about the client area (its origin in the parent, its size).
BOOL MoveWindow(HWND hwnd, int32_t x, int32_t y, int32_t width, int32_t height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int32_t x, int32_t y, int32_t width, int32_t height, UINT flags);

HWND GetParent(HWND hwnd);  // NULL for a top-level window
// GetWindow: siblings in z-order from the top down, or the top child.
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_CHILD = 5;
HWND GetWindow(HWND hwnd, UINT cmd);
HWND GetDesktopWindow();
// The visible window whose rectangle holds the screen point, deepest first.
HWND WindowFromPoint(POINT p);
DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId);

// The child with that id (the topmost when several share it), and a child's id.
HWND GetDlgItem(HWND parent, int32_t id);
int32_t GetDlgCtrlID(HWND hwnd);

BOOL SetWindowText(HWND hwnd, LPCWSTR text);
std::u16string windowText(HWND hwnd);

}  // namespace vylo::wsys
