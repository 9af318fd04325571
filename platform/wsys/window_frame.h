// Inside the window system: a window's frame (the border and the vertical
// scroll bar), its geometry, drawing and the pen on the bar.
#pragma once

#include "platform/wsys/device_context.h"
#include "platform/wsys/window_tree.h"

namespace vylo::wsys {

enum ScrollPart : int32_t { kNoPart = 0, kLineUp, kLineDown, kPageUp, kPageDown, kThumb };

// Window coordinates (origin the window's top left).
struct ScrollBarGeometry {
  bool enabled = false;  // the range needs scrolling
  Rect bar{}, up{}, down{}, trough{}, thumb{};  // thumb empty when there is none
};

// With the lock held. The thumb follows the track position while dragged.
ScrollBarGeometry scrollBarGeometry(const Window* w);
// Does the screen point lie on the window's scroll bar? With the lock held.
bool onScrollBarLocked(const Window* w, Point screen);
// Clamps page and position to the range, as SetScrollInfo does.
void clampScrollState(ScrollBarState* s);
// Does the range need scrolling?
bool scrollRangeNeeded(const ScrollBarState& s);

// Changes the style; a change of WS_BORDER or WS_VSCROLL redraws the window
// and, when the client area changes size, sends WM_SIZE. The previous style.
DWORD setWindowStyle(HWND hwnd, DWORD style);
// Draws the border and scroll bar when they are invalid (called without the lock).
void paintFrame(HWND hwnd);
// WM_NCLBUTTONDOWN, WM_NCMOUSEMOVE and WM_NCLBUTTONUP on the scroll bar
// (screen point): WM_VSCROLL to the window.
void scrollBarPen(HWND hwnd, UINT message, Point screen);

// A push-button edge filling r (window-system colours), raised or pushed in.
void drawPushFrame(HDC dc, const Rect& r, bool pushed);
void fillWithColor(HDC dc, const Rect& r, COLORREF color);

// The STATIC control's procedure, registered with the window system.
LRESULT staticControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

}  // namespace vylo::wsys
