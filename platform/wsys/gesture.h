// Tap-and-hold: after the pen went down on a window, tells a hold (the pen
// stays down for the hold time without moving more than kGestureSlop pixels)
// from a tap or a drag. The hold time is a setting:
//   VYLO_HOLD_MS=N   milliseconds, 500 unless set
// The recogniser judges by the posted pen messages' times, measured from the
// pen-down message the caller is handling, so a slow UI thread does not turn
// a tap into a hold or a hold into a tap.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/wsys/message.h"

namespace vylo::wsys {

struct SHRGINFO {
  DWORD cbSize = sizeof(SHRGINFO);
  HWND hwndClient = nullptr;
  POINT ptDown{0, 0};  // hwndClient's client coordinates
  DWORD dwFlags = 0;
};

constexpr DWORD SHRG_RETURNCMD = 0x00000001;
constexpr DWORD SHRG_NOTIFYPARENT = 0x00000002;
constexpr DWORD SHRG_LONGDELAY = 0x00000008;
constexpr DWORD SHRG_NOANIMATION = 0x00000010;
constexpr DWORD GN_CONTEXTMENU = 1000;

// How far the pen may wander during a hold, in pixels along either axis.
constexpr int32_t kGestureSlop = 5;
constexpr int32_t kDefaultHoldMs = 500;

// Runs a nested pen loop on the calling (UI) thread. GN_CONTEXTMENU when the
// pen was held (the rest of the stroke, up to the pen going up, is then
// dropped, so the lift does not tap whatever opens under the pen), 0 when it
// went up or moved away first: that message stays queued for the window, so
// the tap still happens. With SHRG_NOTIFYPARENT instead of SHRG_RETURNCMD a
// recognised hold goes to hwndClient's parent as WM_NOTIFY (an NMHDR whose
// code is GN_CONTEXTMENU) and 0 is returned. 0 for a bad argument.
DWORD SHRecognizeGesture(SHRGINFO* info);

// The hold time from the environment (lookup: getenv unless given), 1..60000;
// a bad value leaves the default and is described in *error.
int32_t holdMsFromEnvironment(std::string* error, const std::function<const char*(const char*)>& lookup = nullptr);
// The hold time in use: set for tests (0: back to the environment's).
void setGestureHoldMs(int32_t ms);
int32_t gestureHoldMs();

}  // namespace vylo::wsys
