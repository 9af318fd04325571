// The progress bar's procedure: its range and position, and painting the
// filled part as one solid bar inside a flat frame.
#include "platform/wsys/progress_bar.h"

#include <algorithm>

#include "platform/wsys/gdi.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/paint.h"
#include "platform/wsys/window_frame.h"

namespace vylo::wsys {

namespace {

// Allocated on WM_CREATE and freed on WM_NCDESTROY, with its address kept in the window's extra
// long at offset 0. Both setters keep position between low and the larger of low and high.
struct ProgressState {
  int32_t low = 0;
  int32_t high = 100;
  int32_t position = 0;
};

ProgressState* progressState(HWND hwnd) {
  return reinterpret_cast<ProgressState*>(static_cast<uintptr_t>(GetWindowLong(hwnd, 0)));
}

// Each limit keeps only its low 16 bits here, so 70000 is reported as 4464; PBM_GETRANGE gives the
// full values.
LRESULT packedRange(const ProgressState& s) { return MAKELPARAM(s.low, s.high); }

LRESULT setRange(HWND hwnd, ProgressState* s, int32_t low, int32_t high) {
  const LRESULT old = packedRange(*s);
  s->low = low;
  s->high = high;
  // std::clamp needs its lower bound not above the upper one, hence the max: a reversed range of
  // 10 to 5 puts the position at 10.
  s->position = std::clamp(s->position, low, std::max(low, high));
  InvalidateRect(hwnd, nullptr, 1);
  return old;
}

// Takes 64 bits so that a position plus a delta is clamped to the range instead of overflowing
// first. Returns the previous position.
LRESULT setPosition(HWND hwnd, ProgressState* s, int64_t position) {
  const int32_t old = s->position;
  s->position = static_cast<int32_t>(std::clamp<int64_t>(position, s->low, std::max(s->low, s->high)));
  if (s->position != old) InvalidateRect(hwnd, nullptr, 1);
  return old;
}

void fillBackground(HWND hwnd, HDC dc) {
  RECT client;
  GetClientRect(hwnd, &client);
  fillWithColor(dc, client, GetSysColor(COLOR_WINDOW));
}

void paint(HWND hwnd, const ProgressState& s) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc == nullptr) return;
  RECT client;
  GetClientRect(hwnd, &client);
  fillWithColor(dc, client, GetSysColor(COLOR_BTNSHADOW));
  // The whole client area was just filled with the frame's colour; painting over all but its outer
  // pixel leaves a one-pixel frame.
  const Rect inside{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
  fillWithColor(dc, inside, GetSysColor(COLOR_WINDOW));
  const int32_t filled = progressFilledWidth(s.low, s.high, s.position, inside.width());
  fillWithColor(dc, Rect{inside.left, inside.top, inside.left + filled, inside.bottom}, GetSysColor(COLOR_HIGHLIGHT));
  EndPaint(hwnd, &ps);
}

}  // namespace

int32_t progressFilledWidth(int32_t low, int32_t high, int32_t position, int32_t width) {
  // An empty or reversed range shows no bar, and the division below never sees a zero span.
  if (high <= low || width <= 0) return 0;
  const int64_t span = static_cast<int64_t>(high) - low;
  // Rounds down, so the bar is full only at high: position 50 in 0 to 200 over 98 pixels gives 50
  // * 98 / 200 = 24.
  const int64_t done = std::clamp<int64_t>(static_cast<int64_t>(position) - low, 0, span);
  return static_cast<int32_t>(done * width / span);  // a span below 2^32 times a width in pixels
}

LRESULT progressBarProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  // Handled ahead of the lookup below, since this message is what creates the state.
  if (msg == WM_CREATE) {
    SetWindowLong(hwnd, 0, static_cast<LONG>(reinterpret_cast<uintptr_t>(new ProgressState())));
    return 0;
  }
  ProgressState* s = progressState(hwnd);
  if (s == nullptr) return DefWindowProc(hwnd, msg, wParam, lParam);
  switch (msg) {
    case WM_NCDESTROY:
      // Cleared before the delete, so that a later message finds null and goes to DefWindowProc.
      SetWindowLong(hwnd, 0, 0);
      delete s;
      return 0;
    case WM_ERASEBKGND:
      fillBackground(hwnd, reinterpret_cast<HDC>(static_cast<uintptr_t>(wParam)));
      // Nonzero tells BeginPaint that the background is done, which leaves fErase at 0.
      return 1;
    case WM_PAINT:
      paint(hwnd, *s);
      return 0;
    case WM_SIZE:
      // The frame and the filled width both depend on the client size, so the whole bar is
      // repainted.
      InvalidateRect(hwnd, nullptr, 1);
      return 0;
    case PBM_SETRANGE: {  // two unsigned 16-bit halves
      // The limits run from 0 to 65535 here; a negative one needs PBM_SETRANGE32.
      const auto packed = static_cast<uint32_t>(lParam);
      return setRange(hwnd, s, LOWORD(packed), HIWORD(packed));
    }
    case PBM_SETRANGE32:
      return setRange(hwnd, s, static_cast<int32_t>(wParam), lParam);
    case PBM_GETRANGE: {
      // The record is optional; the return value gives one limit either way, low for a nonzero
      // wParam.
      if (auto* range = reinterpret_cast<PBRANGE*>(static_cast<uintptr_t>(lParam))) *range = PBRANGE{s->low, s->high};
      return wParam != 0 ? s->low : s->high;
    }
    case PBM_SETPOS:
      return setPosition(hwnd, s, static_cast<int32_t>(wParam));
    case PBM_DELTAPOS:
      return setPosition(hwnd, s, static_cast<int64_t>(s->position) + static_cast<int32_t>(wParam));
    case PBM_GETPOS:
      return s->position;
    default:
      break;
  }
  return DefWindowProc(hwnd, msg, wParam, lParam);
}

}  // namespace vylo::wsys
