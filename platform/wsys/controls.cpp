#include "platform/wsys/controls.h"

#include <algorithm>
#include <vector>

#include "platform/wsys/gdi.h"
#include "platform/wsys/gdi_shapes.h"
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

// The box of a check box or radio button: the square centred in r, with a
// margin of a sixth of its side so boxes in rows do not touch each other.
Rect choiceBox(const Rect& r) {
  const int32_t side = std::min(r.width(), r.height());
  const int32_t margin = side / 6;
  const int32_t inner = side - 2 * margin;
  const int32_t left = r.left + (r.width() - inner) / 2, top = r.top + (r.height() - inner) / 2;
  return Rect{left, top, left + inner, top + inner};
}

// Pen and brush for one shape; put back and freed when done.
class ShapeTools {
 public:
  ShapeTools(HDC dc, COLORREF line, COLORREF fill)
      : dc_(dc), pen_(CreatePen(PS_SOLID, 1, line)), brush_(CreateSolidBrush(fill)),
        oldPen_(SelectObject(dc, pen_)), oldBrush_(SelectObject(dc, brush_)) {}
  ~ShapeTools() {
    SelectObject(dc_, oldPen_);
    SelectObject(dc_, oldBrush_);
    DeleteObject(pen_);
    DeleteObject(brush_);
  }

 private:
  HDC dc_;
  HPEN pen_;
  HBRUSH brush_;
  HGDIOBJ oldPen_;
  HGDIOBJ oldBrush_;
};

void drawCheckBox(HDC dc, const Rect& box, bool checked) {
  const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
  {
    ShapeTools tools(dc, ink, GetSysColor(COLOR_WINDOW));
    Rectangle(dc, box.left, box.top, box.right, box.bottom);
  }
  if (!checked || box.width() < 6) return;
  // A tick through three points of the box, two pixels thick or more.
  const int32_t n = box.width();
  const int32_t thick = std::max(2, n / 7);
  HPEN pen = CreatePen(PS_SOLID, 1, ink);
  HGDIOBJ old = SelectObject(dc, pen);
  for (int32_t t = 0; t < thick; ++t) {
    MoveToEx(dc, box.left + n / 5, box.top + n / 2 + t - thick / 2, nullptr);
    LineTo(dc, box.left + 2 * n / 5, box.top + 7 * n / 10 + t - thick / 2);
    LineTo(dc, box.left + 4 * n / 5, box.top + n / 4 + t - thick / 2);
  }
  SelectObject(dc, old);
  DeleteObject(pen);
}

void drawRadioButton(HDC dc, const Rect& box, bool checked) {
  const COLORREF ink = GetSysColor(COLOR_WINDOWTEXT);
  {
    ShapeTools tools(dc, ink, GetSysColor(COLOR_WINDOW));
    Ellipse(dc, box.left, box.top, box.right, box.bottom);
  }
  if (!checked) return;
  const int32_t inset = std::max(2, box.width() / 4);  // a dot half as wide as the button
  ShapeTools tools(dc, ink, ink);
  Ellipse(dc, box.left + inset, box.top + inset, box.right - inset, box.bottom - inset);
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
  if (dc == nullptr || rect == nullptr || type != DFC_BUTTON || rect->empty()) return 0;
  const UINT kind = state & 0xFF;  // the button's kind
  const bool checked = (state & DFCS_CHECKED) != 0;
  switch (kind) {
    case DFCS_BUTTONPUSH:
      drawPushFrame(dc, *rect, (state & DFCS_PUSHED) != 0);
      return 1;
    case DFCS_BUTTONCHECK:
      drawCheckBox(dc, choiceBox(*rect), checked);
      return 1;
    case DFCS_BUTTONRADIO:
      drawRadioButton(dc, choiceBox(*rect), checked);
      return 1;
    default:
      return 0;
  }
}

}  // namespace vylo::wsys
