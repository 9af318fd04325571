// The 16- and 32-bit pixel arrays of the DirectGraphics extension: drawn
// with a transform and a clip, and read back from a surface.
#pragma once

#include <cstdint>

#include "native/graphics/raster_context.h"

namespace vylo::graphics {

constexpr int32_t kFormat444 = 444;
constexpr int32_t kFormat4444 = 4444;
constexpr int32_t kFormat565 = 565;
constexpr int32_t kFormat888 = 888;
constexpr int32_t kFormat8888 = 8888;

// The array's pixels start at pixels; width x height of them, rows
// scanlength apart, placed at (x, y) transformed by code (width and height
// exchange for codes 4-7) inside the clip. 565 is copied; 444, and 4444
// without transparency, take the top bits of the 5-6-5 channels; 4444 with
// transparency skips alpha 0, stores alpha 15 and blends the rest.
void transferPixels(const RasterContext& g, int32_t x, int32_t y, int32_t width, int32_t height,
                    const uint16_t* pixels, int32_t scanlength, int32_t code, int32_t format, bool transparency);

// Reads the part of (x, y, width, height) inside the surface into the array
// (rows scanlength apart, element (c, r) at c + r * scanlength); elements
// whose pixel lies outside keep their values. 888 and 8888 give 0x00RRGGBB,
// 444 and 4444 the top 4 bits per channel (alpha nibble 0 and 15), 565 the
// pixel.
void readPixels16(const ImageSurface& s, int32_t x, int32_t y, int32_t width, int32_t height, uint16_t* pixels,
                  int32_t scanlength, int32_t format);
void readPixels32(const ImageSurface& s, int32_t x, int32_t y, int32_t width, int32_t height, int32_t* pixels,
                  int32_t scanlength);

// The 5-6-5 pixel of a 4-bit-per-channel colour.
inline uint16_t rgb444To565(uint16_t v) {
  return static_cast<uint16_t>(((v >> 8) & 0xF) << 12 | ((v >> 4) & 0xF) << 7 | (v & 0xF) << 1);
}

}  // namespace vylo::graphics
