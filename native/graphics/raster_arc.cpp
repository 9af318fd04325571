#include <algorithm>
#include <limits>

#include "native/graphics/raster_arc_geometry.h"
#include "native/graphics/raster_pixel.h"
#include "native/graphics/raster_primitives.h"
#include "native/graphics/raster_quadrant_window.h"

namespace vylo::graphics {

namespace {

// Start and end in 0..359; an extent above 360 is the whole ellipse (0, 0).
std::pair<int32_t, int32_t> arcAngles(int32_t start, int32_t extent) {
  if (extent > 360) return {0, 0};
  const auto reduce = [](int64_t angle) { return static_cast<int32_t>(((angle % 360) + 360) % 360); };
  return {reduce(start), reduce(static_cast<int64_t>(start) + extent)};
}

int32_t saturate(int64_t v) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

bool boxMissesClip(const RasterContext& rc, int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
  return x2 < rc.clipX1 || x1 >= rc.clipX2 || y2 < rc.clipY1 || y1 >= rc.clipY2;
}

void blendAt(const RasterContext& rc, int64_t x, int64_t y) {
  if (x >= rc.clipX1 && x < rc.clipX2 && y >= rc.clipY1 && y < rc.clipY2)
    putPixel(rc, static_cast<int32_t>(x), static_cast<int32_t>(y));
}

void spanAt(RasterContext* rc, int64_t xa, int64_t xb, int64_t y) {
  if (y < rc->clipY1 || y >= rc->clipY2) return;
  rasterFillSpan(rc, saturate(xa), saturate(xb), static_cast<int32_t>(y));
}

}  // namespace

void rasterDrawArc(RasterContext* rc, int32_t x, int32_t y, int32_t w, int32_t h, int32_t start, int32_t extent) {
  if (w < 2 || h < 2) {
    if (w >= 0 && h >= 0)
      rasterLine(rc, x, y, saturate(static_cast<int64_t>(x) + w), saturate(static_cast<int64_t>(y) + h));
    return;
  }
  if (extent <= 0) return;
  if (boxMissesClip(*rc, x, y, static_cast<int64_t>(x) + w, static_cast<int64_t>(y) + h)) return;
  const auto [from, to] = arcAngles(start, extent);
  ArcQuadrant quadrants[4];
  arcQuadrants(from, to, w, h, quadrants);
  const int32_t rx = w >> 1, ry = h >> 1, oddW = w & 1, oddH = h & 1;
  const int64_t cx = static_cast<int64_t>(x) + rx, cy = static_cast<int64_t>(y) + ry;
  const bool dotted = rc->stroke == kStrokeDotted;
  rasterEllipseWalk(rx, ry, outlineWindow(*rc, cx, 0, oddW, cy, 0, oddH, rx, ry),
                    [&](int64_t px, int64_t py, int64_t index) {
                      // Both counters tick once per stepped point: quadrants 1 and 3
                      // follow the first (from 3), 0 and 2 the second (from 0).
                      const bool onFirst = !dotted || dashAfter(3, index) >= 0;
                      const bool onSecond = !dotted || dashAfter(0, index) >= 0;
                      const int64_t right = cx + px + oddW, left = cx - px, top = cy - py, bottom = cy + py + oddH;
                      if (onSecond && arcQuadrantPlots(quadrants[0], px, py)) blendAt(*rc, right, top);
                      if (onFirst && arcQuadrantPlots(quadrants[1], px, py)) blendAt(*rc, left, top);
                      if (onSecond && arcQuadrantPlots(quadrants[2], px, py)) blendAt(*rc, left, bottom);
                      if (onFirst && arcQuadrantPlots(quadrants[3], px, py)) blendAt(*rc, right, bottom);
                    });
}

void rasterFillArc(RasterContext* rc, int32_t x, int32_t y, int32_t w, int32_t h, int32_t start, int32_t extent) {
  if (w == 1 && h == 1) return rasterBlendPixel(*rc, x, y);
  if (w < 2 || h < 2 || extent <= 0) return;
  if (boxMissesClip(*rc, x, y, static_cast<int64_t>(x) + w - 1, static_cast<int64_t>(y) + h - 1)) return;
  const auto [from, to] = arcAngles(start, extent);
  const int32_t w1 = w - 1, h1 = h - 1;
  ArcQuadrant quadrants[4];
  arcQuadrants(from, to, w1, h1, quadrants);
  const int32_t rx = w1 >> 1, ry = h1 >> 1, oddW = w1 & 1, oddH = h1 & 1;
  const int64_t cx = static_cast<int64_t>(x) + rx, cy = static_cast<int64_t>(y) + ry;
  // Local x ranges map to columns cx + sx * x; right quadrants add oddW to
  // both ends except an inner end of 0.
  const auto fillQuadrant = [&](int32_t q, int64_t px, int64_t py, int64_t row) {
    std::pair<int64_t, int64_t> ranges[2];
    const int32_t count = arcQuadrantRanges(quadrants[q], px, py, ranges);
    const bool rightSide = q == 0 || q == 3;
    for (int32_t i = 0; i < count; ++i) {
      const auto [a, b] = ranges[i];
      if (rightSide)
        spanAt(rc, cx + a + (a != 0 ? oddW : 0), cx + b + oddW, row);
      else
        spanAt(rc, cx - a, cx - b, row);
    }
  };
  const bool upperFull = quadrants[0].state == kQuadrantFull && quadrants[1].state == kQuadrantFull;
  const bool lowerFull = quadrants[2].state == kQuadrantFull && quadrants[3].state == kQuadrantFull;
  // What a point draws changes along a row only at the end columns of the
  // rays that end in region 1.
  EllipseWindow window = fillWindow(*rc, cx, 0, oddW, cy, 0, oddH, rx, ry);
  for (const ArcQuadrant& quadrant : quadrants) {
    for (const ArcRay* ray : {&quadrant.first, &quadrant.second}) {
      if (quadrant.state < kQuadrantUpToRay || !ray->inRegionOne()) continue;
      window.breaks[window.breakCount++] = ray->endX();
      window.breaks[window.breakCount++] = ray->endX() + 1;
    }
  }
  rasterEllipseWalk(rx, ry, window, [&](int64_t px, int64_t py, int64_t) {
    const int64_t top = cy - py, bottom = cy + py + oddH;
    if (upperFull) {
      spanAt(rc, cx - px, cx + px + oddW, top);
    } else {
      fillQuadrant(0, px, py, top);
      fillQuadrant(1, px, py, top);
    }
    if (lowerFull) {
      spanAt(rc, cx - px, cx + px + oddW, bottom);
    } else {
      fillQuadrant(2, px, py, bottom);
      fillQuadrant(3, px, py, bottom);
    }
  });
}

}  // namespace vylo::graphics
