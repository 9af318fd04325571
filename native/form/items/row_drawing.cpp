/*
 * Paints one row of a choice list and, separately, the shifted text of a marquee, through GDI
 * calls on a device context the caller supplies. A row is built from left to right: background,
 * check box or radio button, indentation, image, text, each step moving the left edge where the
 * next begins. The place and full width of the text go back to the caller, who can tell from them
 * whether it was cut. The text colour and background mode stay changed in the device context.
 */
#include "native/form/items/row_drawing.h"

#include <algorithm>

#include "platform/wsys/controls.h"
#include "platform/wsys/gdi_text.h"
#include "platform/wsys/metrics.h"

namespace vylo::form {

using namespace vylo::wsys;

namespace {

constexpr char16_t kIndentMark = 0x0007;

void fill(HDC dc, const RECT& rect, int32_t colourIndex) {
  // The brush belongs to this call and must be deleted after the fill, or every painted row would
  // leak a GDI object.
  HBRUSH brush = CreateSolidBrush(GetSysColor(colourIndex));
  FillRect(dc, &rect, brush);
  DeleteObject(brush);
}

// The image centred in the row; a taller one shows its middle rows.
void drawImage(HDC dc, const ChoiceElement& element, int32_t left, const RECT& row) {
  const int32_t rowHeight = row.height();
  const int32_t shownHeight = std::min(element.imageHeight, rowHeight);
  // An image 40 high in a row of 20 starts at its row 10 and fills the row; one 10 high is drawn
  // whole, 5 below the row's top.
  const int32_t sourceTop = element.imageHeight > rowHeight ? (element.imageHeight - rowHeight) / 2 : 0;
  const int32_t top = row.top + (rowHeight - shownHeight) / 2;
  // An image starting beyond the right edge gets width 0, not a negative one.
  const int32_t shownWidth = std::max(0, std::min(element.imageWidth, row.right - left));
  HDC source = CreateCompatibleDC(dc);
  HGDIOBJ previous = SelectObject(source, element.image);
  if (previous != nullptr) {
    BitBlt(dc, left, top, shownWidth, shownHeight, source, 0, sourceTop, SRCCOPY);
    // The bitmap must leave the memory context before that is deleted.
    SelectObject(source, previous);
  }
  DeleteDC(source);
}

}  // namespace

RowText splitIndentation(const std::u16string& text) {
  RowText split;
  // U+0007 followed by U+000A gives an indent of 10; a lone U+0007 stays in the shown text.
  if (text.size() >= 2 && text[0] == kIndentMark) {
    split.indent = text[1];
    split.shown = text.substr(2);
  } else {
    split.shown = text;
  }
  return split;
}

RowTextPlace drawChoiceRow(HDC dc, const RECT& row, const ChoiceElement& element, const RowLook& look) {
  if (look.highlighted) {
    fill(dc, row, COLOR_HIGHLIGHT);
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  } else {
    if (look.fillBackground) fill(dc, row, COLOR_WINDOW);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
  }
  SetBkMode(dc, TRANSPARENT);

  int32_t left = row.left;
  if (look.choiceType == kChoiceMultiple || look.choiceType == kChoiceExclusive) {
    RECT box{left, row.top, left + row.height(), row.bottom};
    UINT state = look.choiceType == kChoiceMultiple ? DFCS_BUTTONCHECK : DFCS_BUTTONRADIO;
    // Only the low byte counts: 0x100 is not selected.
    if ((element.selected & 0xFF) != 0) state |= DFCS_CHECKED;
    DrawFrameControl(dc, &box, DFC_BUTTON, state);
    left = box.right + 1;
  }
  const RowText text = splitIndentation(element.text);
  left = std::min(left + text.indent, row.right - 1);
  if (element.image != nullptr) {
    drawImage(dc, element, left, row);
    // The full width is added even when the image was cut, so left can pass the row's edge; the
    // area below is clamped for that.
    left += element.imageWidth + 1;
  }
  left += element.image != nullptr ? 1 : 4;

  RowTextPlace place;
  place.area = RECT{std::min(left, row.right), row.top, row.right, row.bottom};
  place.shown = text.shown;
  SIZE extent{0, 0};
  GetTextExtentPoint32(dc, text.shown.data(), static_cast<int32_t>(text.shown.size()), &extent);
  place.textWidth = extent.cx;
  RECT textRect = place.area;
  DrawText(dc, text.shown.data(), static_cast<int32_t>(text.shown.size()), &textRect,
           DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
  return place;
}

void drawMarqueeText(HDC dc, const MarqueeState& marquee) {
  RECT area = marquee.rect;
  RECT filled{area.left, area.top + 1, area.right, area.bottom};
  fill(dc, filled, COLOR_HIGHLIGHT);
  TEXTMETRIC metrics{};
  GetTextMetrics(dc, &metrics);
  SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
  SetBkMode(dc, TRANSPARENT);
  ExtTextOut(dc, area.left + marquee.offset, area.top + (area.height() - metrics.tmHeight) / 2, ETO_CLIPPED, &area,
             marquee.text.data(), static_cast<UINT>(marquee.text.size()), nullptr);
}

}  // namespace vylo::form
