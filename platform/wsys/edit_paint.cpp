// Painting the edit control: the lines in sight, the selection in the
// highlight colours, and the caret while the control has the focus.
#include "platform/wsys/edit_internal.h"
#include "platform/wsys/controls.h"
#include "platform/wsys/gdi.h"
#include "platform/wsys/gdi_text.h"
#include "platform/wsys/message.h"
#include "platform/wsys/metrics.h"
#include "platform/wsys/paint.h"
#include "platform/wsys/window_frame.h"

namespace vylo::wsys {

namespace {

// Sums the half-open range begin..end. It is given the shown text, so a masked field is measured
// by its mask.
int32_t widthOf(const std::u16string& s, int32_t begin, int32_t end, const EditText::Advance& advance) {
  int32_t w = 0;
  for (int32_t i = begin; i < end; ++i) w += advance(s[static_cast<size_t>(i)]);
  return w;
}

}  // namespace

// Paints back to front: background, then each line in the normal colour, then the selected part
// again over its band, and the caret last. It relies on the lines and topLine that relayout left.
void paintEdit(HWND hwnd, EditState* st) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (dc == nullptr) return;
  RECT client;
  GetClientRect(hwnd, &client);
  fillWithColor(dc, client, GetSysColor(COLOR_WINDOW));
  auto font = reinterpret_cast<HFONT>(static_cast<uintptr_t>(SendMessage(hwnd, WM_GETFONT, 0, 0)));
  HGDIOBJ oldFont = SelectObject(dc, font != nullptr ? font : GetStockObject(SYSTEM_FONT));
  // Glyphs are drawn without a background box, which would otherwise cover the window colour or
  // the highlight band.
  SetBkMode(dc, TRANSPARENT);

  const EditText& m = st->model;
  const Rect area = editTextRect(hwnd);
  const int32_t lineHeight = editLineHeight(hwnd);
  const EditText::Advance advance = editAdvance(hwnd);
  // Has the same length as the text, so line bounds and selection positions index it directly.
  const std::u16string shown = shownText(*st);
  const COLORREF textColor = GetSysColor(IsWindowEnabled(hwnd) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
  const auto& lines = m.lines();
  for (size_t i = static_cast<size_t>(st->topLine); i < lines.size(); ++i) {
    const int32_t y = area.top + static_cast<int32_t>(i - static_cast<size_t>(st->topLine)) * lineHeight;
    // Tests the line's top edge, so a last line that fits only in part is still drawn, cut by
    // lineClip.
    if (y >= area.bottom) break;
    const EditLine& line = lines[i];
    const int32_t left = area.left - st->scrollX;
    const Rect lineClip = intersect(area, Rect{area.left, y, area.right, y + lineHeight});
    SetTextColor(dc, textColor);
    ExtTextOut(dc, left, y, ETO_CLIPPED, &lineClip, shown.data() + line.begin, static_cast<UINT>(line.end - line.begin),
               nullptr);
    const int32_t a = std::max(line.begin, m.selectionStart()), b = std::min(line.end, m.selectionEnd());
    if (a < b) {
      const int32_t x = left + widthOf(shown, line.begin, a, advance);
      const Rect band = intersect(lineClip, Rect{x, y, x + widthOf(shown, a, b, advance), y + lineHeight});
      fillWithColor(dc, band, GetSysColor(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
      ExtTextOut(dc, x, y, ETO_CLIPPED, &band, shown.data() + a, static_cast<UINT>(b - a), nullptr);
    }
  }

  const int32_t caretLine = m.lineOf(m.caret());
  if (st->focused && st->caretOn && caretLine >= st->topLine) {
    const int32_t x = area.left - st->scrollX + m.xOf(m.caret(), advance);
    const int32_t y = area.top + (caretLine - st->topLine) * lineHeight;
    // Clipped to the client and not to the text area, so a caret after trailing spaces that run
    // past the edge can still show in the margin.
    const Rect caret = intersect(client, Rect{x, y, x + 1, std::min(y + lineHeight, area.bottom)});
    if (!caret.empty()) fillWithColor(dc, caret, textColor);
  }
  // The font that was selected before goes back while the DC is still valid, that is, before
  // EndPaint.
  if (oldFont != nullptr) SelectObject(dc, oldFont);
  EndPaint(hwnd, &ps);
}

}  // namespace vylo::wsys
