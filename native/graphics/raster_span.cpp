#include <algorithm>
#include <cstring>

#include "native/graphics/raster_pixel.h"
#include "native/graphics/raster_primitives.h"

namespace vylo::graphics {

namespace {

// Opaque solid fill, two pixels per 32-bit store.
void fillWords(uint16_t* p, int32_t count, uint16_t colour) {
  if ((reinterpret_cast<uintptr_t>(p) & 3) != 0) {
    *p++ = colour;
    --count;
  }
  const uint32_t pair = static_cast<uint32_t>(colour) << 16 | colour;
  auto* w = reinterpret_cast<uint32_t*>(p);
  for (; count >= 8; count -= 8) {
    w[0] = pair;
    w[1] = pair;
    w[2] = pair;
    w[3] = pair;
    w += 4;
  }
  p = reinterpret_cast<uint16_t*>(w);
  while (count-- > 0) *p++ = colour;
}

}  // namespace

void rasterFillSpan(RasterContext* rc, int32_t xa, int32_t xb, int32_t y) {
  if (xa > xb) std::swap(xa, xb);
  if (y < rc->clipY1 || y >= rc->clipY2 || xb < rc->clipX1 || xa >= rc->clipX2) return;
  xa = std::max(xa, rc->clipX1);
  xb = std::min(xb, rc->clipX2 - 1);
  uint16_t* row = surfaceRow(*rc->surface, y);
  const int32_t count = xb - xa + 1;
  if (rc->stroke == kStrokeDotted) {
    for (int32_t x = xa; x <= xb; ++x)
      if (dashTick(&rc->dash)) putPixel(*rc, x, y);
  } else if (rc->alpha == 255 && count >= 8) {
    fillWords(row + xa, count, rc->colour);
    if (rc->alphaPlane != nullptr) std::memset(rc->alphaPlane + y * rc->surface->width + xa, 255, count);
  } else {
    for (int32_t x = xa; x <= xb; ++x) putPixel(*rc, x, y);
  }
}

}  // namespace vylo::graphics
