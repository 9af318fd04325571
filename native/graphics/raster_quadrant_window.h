// Which stepped points of a mirrored ellipse quadrant a clip can show. A
// local coordinate p is drawn at c + g + odd + p on the positive side and at
// c - g - p on the negative side (columns from the centre cx, rows from cy).
#pragma once

#include <algorithm>
#include <cstdint>

#include "native/graphics/raster_context.h"
#include "native/graphics/raster_ellipse_walk.h"

namespace vylo::graphics {

struct LocalRange {
  int64_t lo, hi;  // empty when lo > hi
};

// The local coordinates in [0, r] with a mirror in [lo, hi]: both sides' ranges and
// what lies between them.
inline LocalRange mirroredRange(int64_t c, int64_t g, int64_t odd, int64_t lo, int64_t hi, int64_t r) {
  const int64_t a0 = std::max<int64_t>(lo - c - g - odd, 0), a1 = std::min<int64_t>(hi - c - g - odd, r);
  const int64_t b0 = std::max<int64_t>(c - g - hi, 0), b1 = std::min<int64_t>(c - g - lo, r);
  const bool positive = a0 <= a1, negative = b0 <= b1;
  if (positive && negative) return {std::min(a0, b0), std::max(a1, b1)};
  if (positive) return {a0, a1};
  if (negative) return {b0, b1};
  return {1, 0};
}

// An outline wants the points with a mirror inside the clip.
inline EllipseWindow outlineWindow(const RasterContext& rc, int64_t cx, int64_t gx, int64_t oddW, int64_t cy,
                                   int64_t gy, int64_t oddH, int64_t rx, int64_t ry) {
  const LocalRange x = mirroredRange(cx, gx, oddW, rc.clipX1, rc.clipX2 - 1, rx);
  const LocalRange y = mirroredRange(cy, gy, oddH, rc.clipY1, rc.clipY2 - 1, ry);
  EllipseWindow w;
  w.x0 = x.lo;
  w.x1 = x.hi;
  w.y0 = y.lo;
  w.y1 = y.hi;
  return w;
}

// A fill wants the points of the visible rows; only the ones between x0 and
// x1 move a span end inside the clip.
inline EllipseWindow fillWindow(const RasterContext& rc, int64_t cx, int64_t gx, int64_t oddW, int64_t cy, int64_t gy,
                                int64_t oddH, int64_t rx, int64_t ry) {
  EllipseWindow w = outlineWindow(rc, cx, gx, oddW, cy, gy, oddH, rx, ry);
  w.fill = true;
  return w;
}

// The dash counter after `ticks` ticks from `start`: the pattern has period 7.
inline int32_t dashAfter(int32_t start, int64_t ticks) {
  int32_t c = start;
  for (int64_t i = ticks % 7; i > 0; --i) c = c < -2 ? 3 : c - 1;
  return c;
}

}  // namespace vylo::graphics
