// Drawing and measuring text through the glyph cache.
#pragma once

#include <cstdint>

#include "native/graphics/anchors.h"
#include "native/graphics/raster_context.h"

namespace vylo::graphics {

struct TextWidth {
  int32_t inked;     // the largest advance-sum-before plus width
  int32_t advances;  // the sum of the advances
};
TextWidth textWidth(int32_t face, int32_t style, int32_t size, const uint16_t* chars, int32_t count);

// Draws the characters with the context's colour, alpha and clip. BOTTOM
// and BASELINE move y up by the cell height or the ascent; HCENTER and RIGHT
// move x left by half or all of the inked width.
void drawText(RasterContext* rc, int32_t face, int32_t style, int32_t size, int32_t x, int32_t y, int32_t anchor,
              const uint16_t* chars, int32_t count);

}  // namespace vylo::graphics
