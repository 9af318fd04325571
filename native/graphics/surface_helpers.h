// Colour conversions between 0xRRGGBB and RGB565, and the DIB section behind
// an image surface.
#pragma once

#include <cstdint>

#include "native/graphics/image_surface.h"

namespace vylo::graphics {

uint16_t OPL_gfx_rgbTo565(uint32_t rgb);
// The low bits of each component stay 0: no replication of the high bits.
uint32_t OPL_gfx_565ToRgb(uint16_t pixel);

// Makes a 16-bit top-down DIB section of the surface's width and height and
// stores its handle, pixel address and stride in the record; the handle stays
// 0 when none can be made.
void OPL_gfx_createDib(ImageSurface* surface);
void OPL_gfx_destroyDib(ImageSurface* surface);

}  // namespace vylo::graphics
