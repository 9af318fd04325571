#include "native/graphics/text_draw.h"

#include <algorithm>

#include "native/graphics/glyph_cache.h"
#include "native/graphics/raster_pixel.h"

namespace vylo::graphics {

namespace {

// A glyph's rows at (x, y); per-pixel clip tests only when it crosses the clip.
void drawGlyph(const RasterContext& rc, const uint8_t* bits, int32_t rows, int32_t width, int64_t x, int64_t y) {
  const int32_t bytes = (width + 7) >> 3;
  const bool inside = x >= rc.clipX1 && x + width <= rc.clipX2 && y >= rc.clipY1 && y + rows <= rc.clipY2;
  for (int32_t row = 0; row < rows; ++row) {
    const int64_t py = y + row;
    if (!inside && (py < rc.clipY1 || py >= rc.clipY2)) continue;
    const uint8_t* line = bits + row * bytes;
    for (int32_t col = 0; col < width; ++col) {
      if ((line[col >> 3] & (0x80 >> (col & 7))) == 0) continue;
      const int64_t px = x + col;
      if (!inside && (px < rc.clipX1 || px >= rc.clipX2)) continue;
      putPixel(rc, static_cast<int32_t>(px), static_cast<int32_t>(py));
    }
  }
}

}  // namespace

TextWidth textWidth(int32_t face, int32_t style, int32_t size, const uint16_t* chars, int32_t count) {
  selectFont(face, style, size);
  TextWidth out{0, 0};
  for (int32_t i = 0; i < count; ++i) {
    const GlyphEntry& g = glyphLookup(chars[i]);
    out.inked = std::max(out.inked, out.advances + g.width);
    out.advances += g.advance;
  }
  return out;
}

void drawText(RasterContext* rc, int32_t face, int32_t style, int32_t size, int32_t x, int32_t y, int32_t anchor,
              const uint16_t* chars, int32_t count) {
  const FontSlot& slot = selectFont(face, style, size);
  int64_t top = y;
  if ((anchor & kAnchorBottom) != 0) top -= slot.ascent + slot.descent;
  else if ((anchor & kAnchorBaseline) != 0) top -= slot.ascent;
  int64_t pen = x;
  if ((anchor & (kAnchorHCenter | kAnchorRight)) != 0) {
    const int32_t inked = textWidth(face, style, size, chars, count).inked;
    pen -= (anchor & kAnchorRight) != 0 ? inked : inked >> 1;
  }
  if (clipEmpty(*rc)) return;
  const uint8_t* pool = glyphCache().pool;
  for (int32_t i = 0; i < count && pen < rc->clipX2; ++i) {
    const GlyphEntry& g = glyphLookup(chars[i]);
    // A glyph rendered just now may have flushed the pool: read it afresh.
    pool = glyphCache().pool;
    drawGlyph(*rc, pool + g.offset, g.rows, g.width, pen, top);
    pen += g.advance;
  }
}

}  // namespace vylo::graphics
