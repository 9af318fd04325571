// The drawing state of one primitive: the clip (already inside the surface),
// the colour, the stroke and the dash counters. Built afresh per primitive.
#pragma once

#include <cstdint>

#include "native/graphics/image_surface.h"

namespace vylo::graphics {

constexpr int32_t kStrokeSolid = 0;
constexpr int32_t kStrokeDotted = 1;

struct RasterContext {
  int32_t clipX1, clipX2, clipY1, clipY2;  // x2 and y2 exclusive
  uint16_t colour;  // RGB565
  ImageSurface* surface;
  int32_t stroke;
  int32_t dash;  // 3 at the start of every primitive
  int32_t dash2;  // 0: the second counter of rounded outlines and arcs
  uint8_t alpha;
  // A mutable image with transparency keeps its alpha plane (one byte per
  // pixel, rows of the surface's width) up to date; null for every other.
  uint8_t* alphaPlane;
};

// The clip is given as Java ints (x, y, w, h): it may be inverted or larger
// than the surface, and is cut to the surface's bounds in 64 bits.
void initRasterContext(RasterContext* rc, ImageSurface* surface, int32_t clipX, int32_t clipY, int32_t clipW,
                       int32_t clipH, uint32_t argb, int32_t stroke);

inline bool clipEmpty(const RasterContext& rc) { return rc.clipX1 >= rc.clipX2 || rc.clipY1 >= rc.clipY2; }

}  // namespace vylo::graphics
