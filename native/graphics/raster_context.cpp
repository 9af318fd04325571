#include "native/graphics/raster_context.h"

#include <algorithm>

#include "native/graphics/raster_pixel.h"
#include "native/graphics/surface_helpers.h"

namespace vylo::graphics {

void initRasterContext(RasterContext* rc, ImageSurface* surface, int32_t clipX, int32_t clipY, int32_t clipW,
                       int32_t clipH, uint32_t argb, int32_t stroke) {
  const int64_t x2 = static_cast<int64_t>(clipX) + clipW;
  const int64_t y2 = static_cast<int64_t>(clipY) + clipH;
  rc->clipX1 = std::max<int32_t>(clipX, 0);
  rc->clipY1 = std::max<int32_t>(clipY, 0);
  rc->clipX2 = static_cast<int32_t>(std::clamp<int64_t>(x2, 0, surface->width));
  rc->clipY2 = static_cast<int32_t>(std::clamp<int64_t>(y2, 0, surface->height));
  rc->colour = OPL_gfx_rgbTo565(argb & 0xFFFFFF);
  rc->surface = surface;
  rc->stroke = stroke;
  rc->dash = 3;
  rc->dash2 = 0;
  rc->alpha = static_cast<uint8_t>(argb >> 24);
  rc->alphaPlane = nullptr;
}

void rasterBlendPixel(const RasterContext& rc, int32_t x, int32_t y) {
  if (insideClip(rc, x, y)) putPixel(rc, x, y);
}

}  // namespace vylo::graphics
