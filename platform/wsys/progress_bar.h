// The progress bar control ("msctls_progress32"): a horizontal bar whose
// filled length shows a position within a range, drawn as one solid bar
// (PBS_SMOOTH or not) in the highlight colour over the window colour,
// inside a flat one-pixel frame in the shadow colour. The control erases its own background
// (WM_ERASEBKGND), so a superclass can paint on top after it.
// Registered from the start; state in window word 0 (cbWndExtra 4).
//
// The range starts 0..100 and the position 0. The position is always kept
// within the range; the filled length is worked out in 64 bits, so ranges up
// to the whole 32-bit span draw right.
#pragma once

#include <cstdint>

#include "platform/wsys/message.h"
#include "platform/wsys/window.h"

namespace vylo::wsys {

inline constexpr const char16_t* PROGRESS_CLASS = u"msctls_progress32";

// Styles.
constexpr DWORD PBS_SMOOTH = 0x01;

// Messages.
// PBM_SETRANGE takes the range in lParam's two 16-bit halves, low word the
// minimum and high word the maximum, both unsigned: a maximum above 65535
// does not fit, as the public API has it. PBM_SETRANGE32 takes wParam the
// minimum and lParam the maximum, 32-bit signed. Both answer the previous
// range as MAKELPARAM(low, high), cut to 16 bits each, and redraw.
constexpr UINT PBM_SETRANGE = WM_USER + 1;
constexpr UINT PBM_SETPOS = WM_USER + 2;      // wParam: the position (signed); result: the previous one
constexpr UINT PBM_DELTAPOS = WM_USER + 3;    // wParam: added to the position (signed); result: the previous one
constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
constexpr UINT PBM_GETRANGE = WM_USER + 7;    // wParam: TRUE for the minimum, FALSE the maximum; lParam: PBRANGE* or 0
constexpr UINT PBM_GETPOS = WM_USER + 8;

struct PBRANGE {
  int32_t iLow;
  int32_t iHigh;
};

// The class's window procedure (the window system's class table and superclasses).
LRESULT progressBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The filled width for a position in a range over a bar `width` pixels wide
// (the client width less the frame), 0..width; 0 for an empty range.
int32_t progressFilledWidth(int32_t low, int32_t high, int32_t position, int32_t width);

}  // namespace vylo::wsys
