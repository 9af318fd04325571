// ExtTextOut: the strike's glyph bits copied into the context's surface in
// the text colour, sheared for italic, with the underline row, over an
// optional opaque background.
#include <algorithm>
#include <climits>

#include "platform/wsys/gdi_font_internal.h"
#include "platform/wsys/gdi_pixels.h"

namespace vylo::wsys {

namespace {

void fillArea(const Surface& s, const Rect& r, uint32_t pixel) {
  for (int32_t y = r.top; y < r.bottom; ++y)
    for (int32_t x = r.left; x < r.right; ++x) writePixel(s, x, y, pixel);
}

// Draws one glyph with its cell's top-left corner at (penX, top), surface
// coordinates, inside r.
void drawGlyph(const Surface& s, const GdiObject& font, const BakedGlyph& g, int32_t advance, int32_t penX,
               int32_t top, const Rect& r, uint32_t ink) {
  const BakedStrike& strike = *font.strike;
  const int32_t cell = strike.ascent + strike.descent;
  const int32_t bytes = (g.width + 7) >> 3;
  const uint8_t* bits = strike.bits + g.bits;
  for (int32_t row = 0; row < g.height; ++row) {
    const int32_t cellRow = g.top + row;
    const int32_t y = top + cellRow;
    if (cellRow < 0 || cellRow >= cell || y < r.top || y >= r.bottom) continue;
    const int32_t shift = font.italic ? (cell - 1 - cellRow) >> 2 : 0;
    const uint8_t* line = bits + row * bytes;
    for (int32_t col = 0; col < g.width; ++col) {
      if ((line[col >> 3] & (0x80 >> (col & 7))) == 0) continue;
      const int32_t x = penX + g.left + col + shift;
      if (x >= r.left && x < r.right) writePixel(s, x, y, ink);
    }
  }
  if (!font.underline) return;
  const int32_t y = top + strike.underlineRow;
  if (y < r.top || y >= r.bottom) return;
  const int32_t shift = font.italic ? (cell - 1 - strike.underlineRow) >> 2 : 0;
  for (int32_t x = penX + shift; x < penX + shift + advance; ++x)
    if (x >= r.left && x < r.right) writePixel(s, x, y, ink);
}

}  // namespace

BOOL ExtTextOut(HDC dc, int32_t x, int32_t y, UINT options, const RECT* rect, const char16_t* text, UINT count,
                const int32_t* dx) {
  if (dc == nullptr || (text == nullptr && count > 0) || count > INT32_MAX / 256) return 0;
  const GdiObject& font = selectedFont(dc);
  const BakedStrike& strike = *font.strike;
  const Surface& s = dc->surface;
  ScreenLock hold(&s, nullptr);
  if (!surfaceCurrent(s)) return 0;
  const Rect everywhere{INT32_MIN / 2, INT32_MIN / 2, INT32_MAX / 2, INT32_MAX / 2};
  Rect limit = everywhere;
  if (rect != nullptr && (options & ETO_CLIPPED) != 0)
    limit = Rect{rect->left + dc->origin.x, rect->top + dc->origin.y, rect->right + dc->origin.x,
                 rect->bottom + dc->origin.y};
  const uint32_t background = colorToPixel(s, dc->bkColor);
  if (rect != nullptr && (options & ETO_OPAQUE) != 0)
    forEachClipped(dc, *rect, limit, [&](const Rect& r) { fillArea(s, r, background); });
  int32_t total = 0;
  for (UINT i = 0; i < count; ++i) total += dx != nullptr ? dx[i] : bakedGlyph(strike, text[i]).advance;
  const int32_t cell = strike.ascent + strike.descent;
  const int32_t overhang = std::max(italicOverhang(font), 0);
  const Rect box{x, y, x + total + overhang + strike.pixelSize, y + cell};  // room for ink past the last advance
  const uint32_t ink = colorToPixel(s, dc->textColor);
  forEachClipped(dc, box, limit, [&](const Rect& r) {
    const int32_t left = x + dc->origin.x;
    const int32_t top = y + dc->origin.y;
    if (dc->bkMode == OPAQUE) fillArea(s, intersect(r, Rect{left, top, left + total, top + cell}), background);
    int32_t pen = left;
    for (UINT i = 0; i < count; ++i) {
      const BakedGlyph& g = bakedGlyph(strike, text[i]);
      const int32_t advance = dx != nullptr ? dx[i] : g.advance;
      drawGlyph(s, font, g, advance, pen, top, r, ink);
      pen += advance;
    }
  });
  return 1;
}

}  // namespace vylo::wsys
