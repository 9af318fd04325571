#include <algorithm>

#include "native/graphics/raster_ellipse.h"
#include "native/graphics/raster_pixel.h"
#include "native/graphics/raster_primitives.h"

namespace vylo::graphics {

namespace {

// True when the box [x1, x2] x [y1, y2] (inclusive) misses the clip.
bool boxMissesClip(const RasterContext& rc, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  return x2 < rc.clipX1 || x1 >= rc.clipX2 || y2 < rc.clipY1 || y1 >= rc.clipY2;
}

}  // namespace

void rasterDrawRoundRect(RasterContext* rc, int32_t x, int32_t y, int32_t w, int32_t h, int32_t arcW, int32_t arcH) {
  if (w < 2 || h < 2) return;
  if (boxMissesClip(*rc, x, y, static_cast<int64_t>(x) + w, static_cast<int64_t>(y) + h)) return;
  const int32_t rx = std::min(std::max(arcW, 0), w) >> 1, ry = std::min(std::max(arcH, 0), h) >> 1;
  const int32_t gx = (w - 2 * rx) >> 1, gy = (h - 2 * ry) >> 1;
  const int32_t oddW = w & 1, oddH = h & 1;
  const int64_t cx = static_cast<int64_t>(x) + rx + gx, cy = static_cast<int64_t>(y) + ry + gy;
  rc->dash = 3;
  rc->dash2 = 0;
  rasterEllipse(rx, ry, [&](int32_t px, int32_t py) {
    const auto left = static_cast<int32_t>(cx - (px + gx)), right = static_cast<int32_t>(cx + px + gx + oddW);
    const auto top = static_cast<int32_t>(cy - (py + gy)), bottom = static_cast<int32_t>(cy + py + gy + oddH);
    if (rc->stroke == kStrokeDotted) {
      // Quadrants 1 and 3 follow the first counter, 0 and 2 the second.
      const bool onFirst = dashTick(&rc->dash), onSecond = dashTick(&rc->dash2);
      if (onSecond) rasterBlendPixel(*rc, right, top);
      if (onFirst) rasterBlendPixel(*rc, left, top);
      if (onSecond) rasterBlendPixel(*rc, left, bottom);
      if (onFirst) rasterBlendPixel(*rc, right, bottom);
    } else {
      rasterBlendPixel(*rc, right, top);
      rasterBlendPixel(*rc, left, top);
      rasterBlendPixel(*rc, left, bottom);
      rasterBlendPixel(*rc, right, bottom);
    }
  });
  const int32_t xa = x + rx + 1, xb = x + rx + 2 * gx + oddW;
  const int32_t ya = y + ry + 1, yb = y + ry + 2 * gy + oddH - 1;
  const int32_t bottomRow = y + 2 * ry + 2 * gy + oddH, rightColumn = x + 2 * rx + 2 * gx + oddW;
  rc->dash = 3;
  if (xa <= xb) rasterLine(rc, xa, y, xb, y);
  rc->dash = 3;
  if (xa <= xb) rasterLine(rc, xa, bottomRow, xb, bottomRow);
  rc->dash = 3;
  if (ya <= yb) rasterLine(rc, x, ya, x, yb);
  rc->dash = 3;
  if (ya <= yb) rasterLine(rc, rightColumn, ya, rightColumn, yb);
}

void rasterFillRoundRect(RasterContext* rc, int32_t x, int32_t y, int32_t w, int32_t h, int32_t arcW, int32_t arcH) {
  if (w == 1 && h == 1) return rasterBlendPixel(*rc, x, y);
  if (w < 2 || h < 2) return;
  if (boxMissesClip(*rc, x, y, static_cast<int64_t>(x) + w - 1, static_cast<int64_t>(y) + h - 1)) return;
  const int32_t rx = std::min(std::max(arcW, 0), w - 1) >> 1, ry = std::min(std::max(arcH, 0), h - 1) >> 1;
  const int32_t gx = (w - 1 - 2 * rx) >> 1, gyFull = h - 1 - 2 * ry, gy = gyFull >> 1;
  const int32_t oddW = (w - 1) & 1, oddH = gyFull & 1;
  const int64_t cx = static_cast<int64_t>(x) + rx + gx, cy = static_cast<int64_t>(y) + ry + gy;
  rasterEllipse(rx, ry, [&](int32_t px, int32_t py) {
    const auto left = static_cast<int32_t>(cx - gx - px), right = static_cast<int32_t>(cx + gx + oddW + px);
    rasterFillSpan(rc, left, right, static_cast<int32_t>(cy - gy - py));
    rasterFillSpan(rc, left, right, static_cast<int32_t>(cy + gy + oddH + py));
  });
  rasterFillRect(rc, x, y + ry + 1, w, gyFull - 1);
}

}  // namespace vylo::graphics
