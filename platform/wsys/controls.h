// System controls and dialog helpers: the STATIC class, fonts kept per
// window, tab order among a dialog's children and push-button frames.
#pragma once

#include <cstdint>

#include "platform/wsys/device_context.h"
#include "platform/wsys/window.h"

namespace vylo::wsys {

// The STATIC class is registered from the start: it paints its window text
// in its font (SS_LEFT or SS_CENTER) over the window colour.
inline constexpr const char16_t* WC_STATIC = u"STATIC";
constexpr DWORD SS_LEFT = 0x0000;
constexpr DWORD SS_CENTER = 0x0001;

// DefWindowProc keeps each window's font: WM_SETFONT (wParam the font,
// lParam redraw), WM_GETFONT (0 for the system font).
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;
constexpr UINT WM_GETDLGCODE = 0x0087;
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;

// The next (or previous) visible, enabled WS_TABSTOP child of the dialog in
// z-order from the top down, wrapping around; a null control gives the
// first, or the last when previous.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);

constexpr UINT DFC_BUTTON = 4;
constexpr UINT DFCS_BUTTONCHECK = 0x0000;
constexpr UINT DFCS_BUTTONRADIO = 0x0004;
constexpr UINT DFCS_BUTTONPUSH = 0x0010;
constexpr UINT DFCS_PUSHED = 0x0200;
constexpr UINT DFCS_CHECKED = 0x0400;
// DFC_BUTTON only. DFCS_BUTTONPUSH: a raised (or, with DFCS_PUSHED, sunken)
// push-button frame filling rect. DFCS_BUTTONCHECK: a check box, ticked with
// DFCS_CHECKED; DFCS_BUTTONRADIO: a round button, dotted with DFCS_CHECKED;
// both in the square centred in rect, less a margin of a sixth of its side.
// FALSE for other kinds and an empty rect.
BOOL DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state);

}  // namespace vylo::wsys
