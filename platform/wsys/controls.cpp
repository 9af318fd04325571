#include "platform/wsys/controls.h"

#include <algorithm>
#include <vector>

#include "platform/wsys/gdi.h"
#include "platform/wsys/gdi_text.h"
#include "platform/wsys/message.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/paint.h"
#include "platform/wsys/window_frame.h"

namespace vylo::wsys {

namespace {
using Held = std::lock_guard<std::mutex>;

bool isTabStop(const Window* w) {
  return (w->style & (WS_VISIBLE | WS_DISABLED | WS_TABSTOP)) == (WS_VISIBLE | WS_TABSTOP);
}

void paintStatic(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc == nullptr) return;
  RECT r;
  GetClientRect(hwnd, &r);
  fillWithColor(dc, r, GetSysColor(COLOR_WINDOW));
  auto font = reinterpret_cast<HFONT>(static_cast<uintptr_t>(SendMessage(hwnd, WM_GETFONT, 0, 0)));
  HGDIOBJ old = SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
  SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  SetBkMode(dc, TRANSPARENT);
  const UINT align = (GetWindowLong(hwnd, GWL_STYLE) & 0x3) == SS_CENTER ? DT_CENTER : DT_LEFT;
  const std::u16string text = windowText(hwnd);
  DrawText(dc, text.c_str(), static_cast<int32_t>(text.size()), &r, align | DT_WORDBREAK | DT_NOPREFIX);
  if (old != nullptr) SelectObject(dc, old);
  EndPaint(hwnd, &ps);
}

}  // namespace

LRESULT staticControlProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT:
      paintStatic(hwnd);
      return 0;
    case WM_ERASEBKGND:
      return 1;  // the paint fills the background
    default:
      return DefWindowProc(hwnd, msg, wParam, lParam);
  }
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  Held held(windowSystem().lock);
  Window* d = liveWindow(dialog);
  if (d == nullptr) return nullptr;
  std::vector<Window*> order = d->children;  // z-order, top first
  if (previous) std::reverse(order.begin(), order.end());
  auto at = std::find(order.begin(), order.end(), control);
  if (at == order.end()) {  // none given (or not a child): the first
    auto first = std::find_if(order.begin(), order.end(), isTabStop);
    return first != order.end() ? *first : nullptr;
  }
  const size_t start = static_cast<size_t>(at - order.begin());
  for (size_t i = 1; i <= order.size(); ++i) {
    Window* w = order[(start + i) % order.size()];
    if (isTabStop(w)) return w;  // the control itself when nothing else is
  }
  return nullptr;
}

BOOL DrawFrameControl(HDC dc, RECT* rect, UINT type, UINT state) {
  if (dc == nullptr || rect == nullptr || type != DFC_BUTTON || (state & 0xF) != 0 || (state & DFCS_BUTTONPUSH) == 0)
    return 0;
  drawPushFrame(dc, *rect, (state & DFCS_PUSHED) != 0);
  return 1;
}

}  // namespace vylo::wsys
