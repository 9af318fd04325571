// A Graphics object's drawing state as the natives read it: the destination
// surface, stored afresh in the native word at every call (the record array
// may have moved since the last one), and the raster context of its clip and
// colour. Only for natives built with the generated layout header.
#pragma once

#include <cstdint>

#include "generated/rom_layout.h"
#include "native/graphics/image_fields.h"
#include "native/graphics/java_fields.h"
#include "native/graphics/raster_context.h"

namespace vylo::graphics {

inline ImageSurface* destinationSurface(ObjectHeader* g) {
  namespace gfx = vylo::romlayout::Graphics;
  ImageSurface* s = imageSurface(refField(g, gfx::field_destination));
  intField(g, gfx::field_nativeWord) = static_cast<int32_t>(reinterpret_cast<uintptr_t>(s));
  return s;
}

// The context's drawing state; false when it has no surface to draw into.
inline bool prepare(ObjectHeader* g, RasterContext* rc, int32_t stroke) {
  namespace gfx = vylo::romlayout::Graphics;
  ImageSurface* s = destinationSurface(g);
  if (s == nullptr) return false;
  const int32_t x1 = intField(g, gfx::field_clipX1), y1 = intField(g, gfx::field_clipY1);
  initRasterContext(rc, s, x1, y1, clipExtent(x1, intField(g, gfx::field_clipX2)),
                    clipExtent(y1, intField(g, gfx::field_clipY2)), static_cast<uint32_t>(intField(g, gfx::field_colour)),
                    stroke);
  if ((s->flags & kSurfaceMutable) != 0) rc->alphaPlane = imageAlphaPlane(s, refField(g, gfx::field_destination));
  return true;
}

}  // namespace vylo::graphics
