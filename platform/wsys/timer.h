// Timers: WM_TIMER from the owner's message loop on the monotonic clock.
#pragma once

#include <cstdint>

#include "platform/wsys/window.h"

namespace vylo::wsys {

using UINT_PTR = uintptr_t;
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// With a window: the timer (hwnd, id), replacing one of the same id; returns
// id. Without: a new id for a timer of the calling thread. The thread owning
// the window (or the caller) gets WM_TIMER (wParam the id, lParam the
// procedure, which DispatchMessage then calls instead of the window's).
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMillis, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

}  // namespace vylo::wsys
