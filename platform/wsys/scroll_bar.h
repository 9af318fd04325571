// A window's vertical scroll bar: its range, page and position, the bar
// drawn in the window's non-client area, and the pen on it reported as
// WM_VSCROLL. The window scrolls itself in its handler (ScrollWindowEx).
#pragma once

#include <cstdint>

#include "platform/wsys/window.h"

namespace vylo::wsys {

struct SCROLLINFO {
  UINT cbSize = sizeof(SCROLLINFO);
  UINT fMask = 0;
  int32_t nMin = 0;
  int32_t nMax = 0;
  UINT nPage = 0;
  int32_t nPos = 0;
  int32_t nTrackPos = 0;  // where the thumb is while it is dragged
};

constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

constexpr int32_t SB_HORZ = 0;
constexpr int32_t SB_VERT = 1;
constexpr int32_t SB_CTL = 2;

// WM_VSCROLL's requests (wParam's low word; the high word carries the
// position for the two thumb requests, in 16 bits).
constexpr UINT SB_LINEUP = 0;
constexpr UINT SB_LINEDOWN = 1;
constexpr UINT SB_PAGEUP = 2;
constexpr UINT SB_PAGEDOWN = 3;
constexpr UINT SB_THUMBPOSITION = 4;
constexpr UINT SB_THUMBTRACK = 5;
constexpr UINT SB_TOP = 6;
constexpr UINT SB_BOTTOM = 7;
constexpr UINT SB_ENDSCROLL = 8;

constexpr UINT WM_VSCROLL = 0x0115;

// SB_VERT only. A change of range or page shows the bar (WS_VSCROLL, the
// client area narrows, WM_SIZE) when the range needs scrolling (nMin < nMax
// and nPage <= nMax - nMin) and hides it otherwise, unless
// SIF_DISABLENOSCROLL keeps it (drawn without a thumb). The page is clamped
// to the range's size and the position to [nMin, nMax - nPage + 1] (nMax for
// a page of 0). Returns the position.
//
// The pen on the bar sends the window WM_VSCROLL: SB_LINEUP or SB_LINEDOWN on
// the arrows, SB_PAGEUP or SB_PAGEDOWN on the trough, SB_THUMBTRACK while the
// thumb is dragged (the track position set first), SB_THUMBPOSITION when it
// is let go; SB_ENDSCROLL when the pen goes up. The window scrolls itself.
int32_t SetScrollInfo(HWND hwnd, int32_t bar, const SCROLLINFO* info, BOOL redraw);
// SIF_TRACKPOS: the dragged thumb's position in the full 32 bits (the
// position itself when the thumb is not being dragged).
BOOL GetScrollInfo(HWND hwnd, int32_t bar, SCROLLINFO* info);
int32_t SetScrollPos(HWND hwnd, int32_t bar, int32_t pos, BOOL redraw);  // the previous position
int32_t GetScrollPos(HWND hwnd, int32_t bar);

constexpr UINT SW_SCROLLCHILDREN = 0x0001;
constexpr UINT SW_INVALIDATE = 0x0002;
constexpr UINT SW_ERASE = 0x0004;

// Scrolls the client area by dx, dy: with SW_SCROLLCHILDREN the children
// move too (each gets WM_MOVE); the area is repainted rather than copied, so
// scroll and clip only bound what is invalidated. update receives the
// bounds of the invalidated part. updateRegion is not supported (pass null).
int32_t ScrollWindowEx(HWND hwnd, int32_t dx, int32_t dy, const RECT* scroll, const RECT* clip, void* updateRegion,
                       RECT* update, UINT flags);

}  // namespace vylo::wsys
