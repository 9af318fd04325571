// Pixel transfers between surfaces and Java int arrays: Graphics.drawRGB,
// Image.getRGB and Graphics.copyArea. Coordinates are already translated;
// every range check is made, before anything moves, in 64 bits.
#pragma once

#include <cstdint>

#include "native/graphics/image_surface.h"
#include "native/graphics/raster_context.h"
#include "layout/object_layout.h"

namespace vylo::graphics {

// Draws w x h ARGB ints of rgb (row r at offset + r * scanlength) at (x, y)
// inside the clip: with processAlpha, alpha below 255 blends (0 leaves the
// pixel); otherwise the colour is stored. ArrayIndexOutOfBoundsException when
// w or h is negative or a row would read outside the array.
void drawRgbNative(const RasterContext& g, ArrayObject* rgb, int32_t offset, int32_t scanlength, int32_t x,
                   int32_t y, int32_t w, int32_t h, int32_t processAlpha);

// Reads the region into rgb as 0xAARRGGBB: alpha 0xFF, the plane's byte, or
// 0 for a key-coloured pixel. IllegalArgumentException for a region outside
// the surface or |scanlength| < w; ArrayIndexOutOfBoundsException for rows
// outside the array. image holds the alpha plane (image_fields.h).
void getRgbNative(ArrayObject* rgb, int32_t offset, int32_t scanlength, int32_t x, int32_t y, int32_t w, int32_t h,
                  const ImageSurface* surface, ObjectHeader* image);

// Copies the region (xs, ys, w, h) of the destination surface to (xd, yd)
// placed by the anchor, inside the clip; overlapping rows are read before
// they are written. IllegalArgumentException for a region outside the
// surface; a negative w or h copies nothing.
void copyAreaNative(const RasterContext& g, int32_t xs, int32_t ys, int32_t w, int32_t h, int32_t xd, int32_t yd,
                    int32_t anchor);

}  // namespace vylo::graphics
