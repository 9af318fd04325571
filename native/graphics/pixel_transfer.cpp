#include "native/graphics/pixel_transfer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "native/graphics/blit_image.h"
#include "native/graphics/image_fields.h"
#include "native/graphics/raster_pixel.h"
#include "native/graphics/surface_helpers.h"
#include "vm/upcalls.h"

namespace vylo::graphics {

namespace {

constexpr int32_t kNullPointer = 0;
constexpr int32_t kArrayIndex = 1;
constexpr int32_t kIllegalArgument = 17;

// Rows offset + r * scanlength, r < h, each w long, inside an array of
// `length`; w and h not negative. No sum can wrap in 64 bits.
bool rowsInside(int32_t length, int32_t offset, int32_t scanlength, int32_t w, int32_t h) {
  if (offset < 0 || offset >= length || static_cast<int64_t>(offset) + w > length) return false;
  if (h == 0) return true;
  const int64_t last = offset + static_cast<int64_t>(scanlength) * (h - 1);
  return last >= 0 && last + w <= length;
}

}  // namespace

void drawRgbNative(const RasterContext& g, ArrayObject* rgb, int32_t offset, int32_t scanlength, int32_t x,
                   int32_t y, int32_t w, int32_t h, int32_t processAlpha) {
  if (rgb == nullptr) Vylo_ThrowByKind(kNullPointer);
  if (w < 0 || h < 0 || !rowsInside(rgb->length, offset, scanlength, w, h) ||
      std::llabs(static_cast<int64_t>(scanlength)) > rgb->length)
    Vylo_ThrowByKind(kArrayIndex);
  if (g.surface == nullptr) return;  // a Graphics with nothing to draw into
  const int64_t cx1 = std::max<int64_t>(x, g.clipX1), cx2 = std::min<int64_t>(static_cast<int64_t>(x) + w, g.clipX2);
  const int64_t cy1 = std::max<int64_t>(y, g.clipY1), cy2 = std::min<int64_t>(static_cast<int64_t>(y) + h, g.clipY2);
  if (cx1 >= cx2 || cy1 >= cy2) return;
  // Inside the checked rows: every index below fits 32 bits.
  const auto* first = arrayData<uint32_t>(rgb) + offset + (cy1 - y) * scanlength + (cx1 - x);
  const auto cols = static_cast<int32_t>(cx2 - cx1);
  for (int64_t row = cy1; row < cy2; ++row, first += scanlength) {
    uint16_t* d = surfaceRow(*g.surface, static_cast<int32_t>(row)) + cx1;
    const uint32_t* s = first;
    if (g.alphaPlane != nullptr) {
      uint8_t* da = g.alphaPlane + row * g.surface->width + cx1;
      for (int32_t c = 0; c < cols; ++c)
        compositeOver(d + c, da + c, OPL_gfx_rgbTo565(s[c]), processAlpha ? s[c] >> 24 : 255);
    } else if (processAlpha) {
      for (int32_t c = 0; c < cols; ++c) {
        const uint32_t argb = s[c], alpha = argb >> 24;
        if (alpha == 255) d[c] = OPL_gfx_rgbTo565(argb);
        else if (alpha != 0) d[c] = blend565(d[c], OPL_gfx_rgbTo565(argb), alpha);
      }
    } else {
      for (int32_t c = 0; c < cols; ++c) d[c] = OPL_gfx_rgbTo565(s[c]);
    }
  }
}

void getRgbNative(ArrayObject* rgb, int32_t offset, int32_t scanlength, int32_t x, int32_t y, int32_t w, int32_t h,
                  const ImageSurface* surface, ObjectHeader* image) {
  if (rgb == nullptr) Vylo_ThrowByKind(kNullPointer);
  const int32_t width = surface != nullptr ? surface->width : 0, height = surface != nullptr ? surface->height : 0;
  if (x < 0 || y < 0 || w < 0 || h < 0 || static_cast<int64_t>(x) + w > width ||
      static_cast<int64_t>(y) + h > height || std::llabs(static_cast<int64_t>(scanlength)) < w)
    Vylo_ThrowByKind(kIllegalArgument);
  if (!rowsInside(rgb->length, offset, scanlength, w, h)) Vylo_ThrowByKind(kArrayIndex);
  if (w == 0 || h == 0) return;
  // Alpha 0xFF without transparency; with a key colour 0 for that colour
  // only; else the plane's byte.
  const bool transparent = (surface->flags & kSurfaceTransparent) != 0;
  const bool keyed = transparent && (surface->flags & kSurfaceKeyColour) != 0;
  const uint8_t* plane = imageAlphaPlane(surface, image);
  uint32_t* out = arrayData<uint32_t>(rgb) + offset;
  for (int32_t r = 0; r < h; ++r, out += scanlength) {
    const uint16_t* s = surfaceRow(*surface, y + r) + x;
    const uint8_t* a = plane != nullptr ? plane + (y + r) * width + x : nullptr;
    for (int32_t c = 0; c < w; ++c) {
      uint32_t alpha = 0xFF;
      if (keyed) alpha = s[c] == surface->keyColour ? 0 : 0xFF;
      else if (a != nullptr) alpha = a[c];
      out[c] = alpha << 24 | OPL_gfx_565ToRgb(s[c]);
    }
  }
}

void copyAreaNative(const RasterContext& g, int32_t xs, int32_t ys, int32_t w, int32_t h, int32_t xd, int32_t yd,
                    int32_t anchor) {
  if (g.surface == nullptr) return;  // the native refuses such a Graphics first
  const ImageSurface& s = *g.surface;
  if (xs < 0 || ys < 0 || static_cast<int64_t>(xs) + w > s.width || static_cast<int64_t>(ys) + h > s.height)
    Vylo_ThrowByKind(kIllegalArgument);
  if (w <= 0 || h <= 0) return;
  int64_t x0 = xd, y0 = yd;
  if (anchor & kAnchorHCenter) x0 -= w >> 1;
  else if (anchor & kAnchorRight) x0 -= w;
  if (anchor & kAnchorVCenter) y0 -= h >> 1;
  else if (anchor & kAnchorBottom) y0 -= h;
  const int64_t cx1 = std::max<int64_t>(x0, g.clipX1), cx2 = std::min<int64_t>(x0 + w, g.clipX2);
  const int64_t cy1 = std::max<int64_t>(y0, g.clipY1), cy2 = std::min<int64_t>(y0 + h, g.clipY2);
  if (cx1 >= cx2 || cy1 >= cy2) return;
  const auto sx = static_cast<int32_t>(xs + (cx1 - x0)), sy = static_cast<int32_t>(ys + (cy1 - y0));
  const auto dx = static_cast<int32_t>(cx1), dy = static_cast<int32_t>(cy1);
  const auto cols = static_cast<int32_t>(cx2 - cx1), rows = static_cast<int32_t>(cy2 - cy1);
  const size_t bytes = static_cast<size_t>(cols) * 2;
  // Top to bottom when the destination lies above the source, else upwards.
  const bool down = dy < sy;
  for (int32_t i = 0; i < rows; ++i) {
    const int32_t r = down ? i : rows - 1 - i;
    std::memmove(surfaceRow(s, dy + r) + dx, surfaceRow(s, sy + r) + sx, bytes);
  }
}

}  // namespace vylo::graphics
