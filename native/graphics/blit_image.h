// Image blits: drawImage and drawRegion with the eight Sprite transforms,
// and the region copies of ImageBuilder. The destination and its clip come
// from the drawing context of the Graphics (its clip already cut to the
// surface); coordinates are already translated.
#pragma once

#include <cstdint>

#include "native/graphics/anchors.h"
#include "native/graphics/image_surface.h"
#include "native/graphics/raster_context.h"

namespace vylo::graphics {

// Sprite transforms; 4-7 swap width and height.
constexpr int32_t kTransNone = 0;
constexpr int32_t kTransMirrorRot180 = 1;
constexpr int32_t kTransMirror = 2;
constexpr int32_t kTransRot180 = 3;
constexpr int32_t kTransMirrorRot270 = 4;
constexpr int32_t kTransRot90 = 5;
constexpr int32_t kTransRot270 = 6;
constexpr int32_t kTransMirrorRot90 = 7;

// Draws the region (xs, ys, w, h) of source, transformed, placed at (x, y)
// by the anchor. IllegalArgumentException, before any pixel moves, when the
// region leaves the source or the transform is not 0-7. Modes, first match:
// useAlpha on a transparent source (key colour, or the alpha plane: 0 skips,
// 255 copies, else blends); copyAlpha on a source with an alpha plane (pixels
// and alpha bytes to the same places of destAlpha); a plain copy, whole rows
// for transforms 0 and 1.
void blitImage(const RasterContext& g, const ImageSurface* source, int32_t x, int32_t y, int32_t anchor, int32_t xs,
               int32_t ys, int32_t w, int32_t h, int32_t transform, bool useAlpha, bool copyAlpha,
               const uint8_t* sourceAlpha, uint8_t* destAlpha);

// The whole source, untransformed, with its transparency.
void drawImageNative(const RasterContext& g, int32_t x, int32_t y, int32_t anchor, const ImageSurface* source,
                     const uint8_t* sourceAlpha);

}  // namespace vylo::graphics
