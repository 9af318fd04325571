// Inside the window system: the window record, the class table and the tree,
// all guarded by one lock. Window procedures are always called with the lock
// released, so a procedure may call anything.
#pragma once

#include <mutex>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/wsys/paint_region.h"
#include "platform/wsys/window.h"

namespace vylo::wsys {

struct ThreadQueue;

struct WindowClass {
  WNDCLASS wc;
  std::u16string name;
};

// A window's vertical scroll bar, and the pen dragging on it.
struct ScrollBarState {
  int32_t min = 0;
  int32_t max = 0;
  UINT page = 0;
  int32_t pos = 0;
  int32_t trackPos = 0;
  int32_t pressedPart = 0;  // while the pen is down on the bar: what it went down on (ScrollPart)
  int32_t grab = 0;         // dragging the thumb: the pen's offset from the thumb's top
};

struct Window {
  std::u16string className;
  WNDPROC proc = nullptr;
  HBRUSH background = nullptr;
  DWORD style = 0;
  DWORD exStyle = 0;
  LONG id = 0;
  LONG userData = 0;
  std::vector<LONG> words;  // cbWndExtra
  std::u16string text;
  Window* parent = nullptr;
  std::vector<Window*> children;  // front is on top
  Rect rect{0, 0, 0, 0};          // in the parent's client coordinates
  ThreadQueue* owner = nullptr;
  Region invalid;  // client coordinates, disjoint rectangles
  bool eraseWanted = false;
  bool frameInvalid = false;  // the border or scroll bar needs drawing
  ScrollBarState vscroll;
  GdiObject* font = nullptr;  // WM_SETFONT's; null: the system font
  bool destroying = false;
};

struct WindowSystem {
  std::mutex lock;
  std::vector<WindowClass> classes;
  std::unordered_set<Window*> live;
  Window desktop;  // the screen; its children are the top-level windows
  HWND focus = nullptr;
  HWND capture = nullptr;
};

// The one window system of the process.
WindowSystem& windowSystem();

// The helpers below are called with windowSystem().lock held.
bool isLive(HWND hwnd);
// hwnd when live, else null; the desktop handle also answers.
Window* liveWindow(HWND hwnd);
// The client area inside the window's rectangle (origin the window's top
// left): the rectangle less the border and the vertical scroll bar.
Rect clientInset(const Window* w);
Point clientOrigin(const Window* w);  // screen coordinates
Rect screenRect(const Window* w);        // the client area, screen coordinates
Rect windowScreenRect(const Window* w);  // the whole window, screen coordinates
bool visibleWithAncestors(const Window* w);
bool isAncestor(const Window* ancestor, const Window* w);
// The part of the screen the window's client area shows: its rectangle cut
// by its ancestors', minus visible higher siblings (its own and its
// ancestors') and its visible children.
Region visibleRegion(const Window* w);
// The screen the window and its descendants show (its visible region with
// its children's area left in).
Region shownArea(const Window* w);
// The visible part of the window's border and scroll bar (screen coordinates).
Region frameArea(const Window* w);
// Windows of the tree, parents before children, top before bottom.
void collectWindows(Window* root, std::vector<Window*>* out);
// Adds what each window shows of the area to its invalid region.
void invalidateScreenArea(const Region& area);
WNDPROC procOf(HWND hwnd);

}  // namespace vylo::wsys
