// The one pixel write of every drawing path: clip, dash and alpha blend.
#pragma once

#include <cstdint>

#include "native/graphics/raster_context.h"

namespace vylo::graphics {

// Per channel: d + ((s - d) * alpha, as unsigned 32 bits, >> 8), masked.
inline uint16_t blend565(uint16_t d, uint16_t s, uint32_t alpha) {
  uint32_t out = 0;
  for (uint32_t m : {0x001Fu, 0x07E0u, 0xF800u}) {
    const uint32_t dm = d & m;
    out |= (dm + (((s & m) - dm) * alpha >> 8)) & m;
  }
  return static_cast<uint16_t>(out);
}

// Source over a pixel that has an alpha of its own (a transparent mutable
// image): the colour takes the source's share of the result, the alpha
// grows. Over an opaque pixel this is the blend above.
inline void compositeOver(uint16_t* d, uint8_t* da, uint16_t s, uint32_t a) {
  if (a == 0) return;
  if (a == 255) {
    *d = s;
    *da = 255;
    return;
  }
  const uint32_t out = a + (*da * (255 - a) + 127) / 255;
  const uint32_t share = (a * 255 + out / 2) / out;
  *d = share >= 255 ? s : blend565(*d, s, share);
  *da = static_cast<uint8_t>(out);
}

// Dotted stroke: 4 on, 3 off. Returns whether the pixel is drawn and ticks.
inline bool dashTick(int32_t* counter) {
  const bool on = *counter >= 0;
  *counter = *counter < -2 ? 3 : *counter - 1;
  return on;
}

inline bool insideClip(const RasterContext& rc, int32_t x, int32_t y) {
  return x >= rc.clipX1 && x < rc.clipX2 && y >= rc.clipY1 && y < rc.clipY2;
}

// Writes a pixel known to be inside the clip, ignoring the stroke.
inline void putPixel(const RasterContext& rc, int32_t x, int32_t y) {
  uint16_t* p = surfaceRow(*rc.surface, y) + x;
  if (rc.alphaPlane != nullptr) return compositeOver(p, rc.alphaPlane + y * rc.surface->width + x, rc.colour, rc.alpha);
  *p = rc.alpha == 255 ? rc.colour : blend565(*p, rc.colour, rc.alpha);
}

// Outside the clip nothing happens; a DOTTED stroke ticks the given counter.
inline void plotStroked(RasterContext* rc, int32_t x, int32_t y, int32_t* counter) {
  if (!insideClip(*rc, x, y)) return;
  if (rc->stroke == kStrokeDotted && !dashTick(counter)) return;
  putPixel(*rc, x, y);
}

// Clip and blend, no dash.
void rasterBlendPixel(const RasterContext& rc, int32_t x, int32_t y);

}  // namespace vylo::graphics
