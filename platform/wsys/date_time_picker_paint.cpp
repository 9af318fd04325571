// Laying out and painting the date-time picker: the parts side by side in
// the control's font, scrolled so the selected field shows, inside a
// one-pixel frame; the selected field highlighted while focused.
#include <algorithm>

#include "platform/wsys/controls.h"
#include "platform/wsys/date_time_picker_state.h"
#include "platform/wsys/gdi.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/paint.h"
#include "platform/wsys/window_frame.h"

namespace vylo::wsys {

namespace {

// An open entry shows the digits typed so far in place of the field's value.
std::u16string shownText(const PickerState& st, size_t i) {
  if (static_cast<int32_t>(i) == st.selected && !st.typed.empty()) return st.typed;
  return partText(st.parts[i], st.time);
}

std::vector<PartBox> measure(HDC dc, HWND hwnd, const PickerState& st) {
  std::vector<PartBox> boxes;
  int32_t x = kPickerMargin;
  for (size_t i = 0; i < st.parts.size(); ++i) {
    PartBox box{shownText(st, i), x, x};
    SIZE size{0, 0};
    GetTextExtentPoint32(dc, box.text.data(), static_cast<int32_t>(box.text.size()), &size);
    box.right = x + size.cx;
    x = box.right;
    boxes.push_back(std::move(box));
  }
  // Scroll left just enough for the selected field's end to show.
  RECT client;
  GetClientRect(hwnd, &client);
  if (st.selected >= 0) {
    const int32_t over = boxes[static_cast<size_t>(st.selected)].right - (client.right - kPickerMargin);
    const int32_t shift = std::min(over, boxes[static_cast<size_t>(st.selected)].left - kPickerMargin);
    if (shift > 0) {
      for (PartBox& box : boxes) {
        box.left -= shift;
        box.right -= shift;
      }
    }
  }
  return boxes;
}

}  // namespace

std::u16string shownPickerText(const PickerState& st) {
  std::u16string text;
  for (size_t i = 0; i < st.parts.size(); ++i) text += shownText(st, i);
  return text;
}

HFONT pickerFont(HWND hwnd) {
  auto font = reinterpret_cast<HFONT>(static_cast<uintptr_t>(SendMessage(hwnd, WM_GETFONT, 0, 0)));
  return font != nullptr ? font : static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
}

std::vector<PartBox> layoutParts(HWND hwnd, const PickerState& st) {
  HDC dc = GetDC(hwnd);
  if (dc == nullptr) return {};
  HGDIOBJ old = SelectObject(dc, pickerFont(hwnd));
  std::vector<PartBox> boxes = measure(dc, hwnd, st);
  if (old != nullptr) SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  return boxes;
}

void paintPicker(HWND hwnd, const PickerState& st) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc == nullptr) return;
  RECT client;
  GetClientRect(hwnd, &client);
  const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  fillWithColor(dc, client, frame);
  const Rect inside{client.left + 1, client.top + 1, client.right - 1, client.bottom - 1};
  fillWithColor(dc, inside, GetSysColor(COLOR_WINDOW));

  HGDIOBJ oldFont = SelectObject(dc, pickerFont(hwnd));
  SetBkMode(dc, TRANSPARENT);
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  const int32_t top = client.top + (client.height() - tm.tmHeight) / 2;
  const COLORREF textColor = GetSysColor(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
  const std::vector<PartBox> boxes = measure(dc, hwnd, st);
  for (size_t i = 0; i < boxes.size(); ++i) {
    const PartBox& box = boxes[i];
    const bool highlighted = st.focused && static_cast<int32_t>(i) == st.selected;
    const Rect band = intersect(inside, Rect{box.left, top, box.right, top + tm.tmHeight});
    if (highlighted) fillWithColor(dc, band, GetSysColor(COLOR_HIGHLIGHT));
    SetTextColor(dc, highlighted ? GetSysColor(COLOR_HIGHLIGHTTEXT) : textColor);
    ExtTextOut(dc, box.left, top, ETO_CLIPPED, &inside, box.text.data(), static_cast<UINT>(box.text.size()), nullptr);
  }
  if (oldFont != nullptr) SelectObject(dc, oldFont);
  EndPaint(hwnd, &ps);
}

}  // namespace vylo::wsys
