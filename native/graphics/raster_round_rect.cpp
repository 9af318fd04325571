#include <algorithm>

#include "native/graphics/raster_pixel.h"
#include "native/graphics/raster_primitives.h"
#include "native/graphics/raster_quadrant_window.h"

namespace vylo::graphics {

namespace {

// True when the box [x1, x2] x [y1, y2] (inclusive) misses the clip.
bool boxMissesClip(const RasterContext& rc, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  return x2 < rc.clipX1 || x1 >= rc.clipX2 || y2 < rc.clipY1 || y1 >= rc.clipY2;
}

void blendAt(const RasterContext& rc, int64_t x, int64_t y) {
  if (x >= rc.clipX1 && x < rc.clipX2 && y >= rc.clipY1 && y < rc.clipY2)
    putPixel(rc, static_cast<int32_t>(x), static_cast<int32_t>(y));
}

int32_t saturate(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

void spanAt(RasterContext* rc, int64_t xa, int64_t xb, int64_t y) {
  if (y < rc->clipY1 || y >= rc->clipY2) return;
  rasterFillSpan(rc, saturate(xa), saturate(xb), static_cast<int32_t>(y));
}

}  // namespace

void rasterDrawRoundRect(RasterContext* rc, int32_t x, int32_t y, int32_t w, int32_t h, int32_t arcW, int32_t arcH) {
  if (w < 2 || h < 2) return;
  if (boxMissesClip(*rc, x, y, static_cast<int64_t>(x) + w, static_cast<int64_t>(y) + h)) return;
  const int32_t rx = std::min(std::max(arcW, 0), w) >> 1, ry = std::min(std::max(arcH, 0), h) >> 1;
  const int32_t gx = (w - 2 * rx) >> 1, gy = (h - 2 * ry) >> 1;
  const int32_t oddW = w & 1, oddH = h & 1;
  const int64_t cx = static_cast<int64_t>(x) + rx + gx, cy = static_cast<int64_t>(y) + ry + gy;
  const bool dotted = rc->stroke == kStrokeDotted;
  rasterEllipseWalk(rx, ry, outlineWindow(*rc, cx, gx, oddW, cy, gy, oddH, rx, ry),
                    [&](int64_t px, int64_t py, int64_t index) {
                      const int64_t left = cx - (px + gx), right = cx + px + gx + oddW;
                      const int64_t top = cy - (py + gy), bottom = cy + py + gy + oddH;
                      // Quadrants 1 and 3 follow the first counter (from 3), 0 and 2 the
                      // second (from 0); both tick once per stepped point.
                      const bool onFirst = !dotted || dashAfter(3, index) >= 0;
                      const bool onSecond = !dotted || dashAfter(0, index) >= 0;
                      if (onSecond) blendAt(*rc, right, top);
                      if (onFirst) blendAt(*rc, left, top);
                      if (onSecond) blendAt(*rc, left, bottom);
                      if (onFirst) blendAt(*rc, right, bottom);
                    });
  // The far sides lie up to 2^31 past a visible near side.
  const int32_t xa = saturate(static_cast<int64_t>(x) + rx + 1), xb = saturate(static_cast<int64_t>(x) + rx + 2 * gx + oddW);
  const int32_t ya = saturate(static_cast<int64_t>(y) + ry + 1);
  const int32_t yb = saturate(static_cast<int64_t>(y) + ry + 2 * gy + oddH - 1);
  const int32_t bottomRow = saturate(static_cast<int64_t>(y) + 2 * ry + 2 * gy + oddH);
  const int32_t rightColumn = saturate(static_cast<int64_t>(x) + 2 * rx + 2 * gx + oddW);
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
  rasterEllipseWalk(rx, ry, fillWindow(*rc, cx, gx, oddW, cy, gy, oddH, rx, ry), [&](int64_t px, int64_t py, int64_t) {
    const int64_t left = cx - gx - px, right = cx + gx + oddW + px;
    spanAt(rc, left, right, cy - gy - py);
    spanAt(rc, left, right, cy + gy + oddH + py);
  });
  rasterFillRect(rc, x, y + ry + 1, w, gyFull - 1);
}

}  // namespace vylo::graphics
