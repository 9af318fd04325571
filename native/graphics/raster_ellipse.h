// Midpoint ellipse stepping over one quadrant, from (0, ry) to (rx, 0); the
// callers mirror each point into the quadrants they draw. Products are 64-bit
// so radii above a thousand do not wrap; past 32767 the region-2 terms would,
// and rasterEllipseWalk (raster_ellipse_walk.h) takes such radii another way.
#pragma once

#include <cstdint>

namespace vylo::graphics {

template <typename Plot>
void rasterEllipse(int32_t rx, int32_t ry, Plot plot) {
  const int64_t a = static_cast<int64_t>(rx) * rx, b = static_cast<int64_t>(ry) * ry;
  int64_t px = 0, py = ry;
  plot(0, ry);
  // Region 1: x advances every step.
  int64_t d = (a >> 2) - a * ry + b, t = 3 * b, u = b, v = a * (2 * static_cast<int64_t>(ry) - 1);
  while (u < v >> 1) {
    if (d < 0) {
      d += t;
    } else {
      d += t + (2 - 2 * py) * a;
      --py;
      v -= 2 * a;
    }
    ++px;
    plot(static_cast<int32_t>(px), static_cast<int32_t>(py));
    u += b;
    t += 2 * b;
  }
  // Region 2: y falls every step.
  d = (((2 * px + 1) * (2 * px + 1) * b) >> 2) + (py - 1) * (py - 1) * a - a * b;
  int64_t s = (2 * px + 2) * b;
  while (py > 0) {
    if (d < 0) {
      ++px;
      d += (3 - 2 * py) * a + s;
      s += 2 * b;
    } else {
      d += (3 - 2 * py) * a;
    }
    --py;
    plot(static_cast<int32_t>(px), static_cast<int32_t>(py));
  }
  while (px < rx) plot(static_cast<int32_t>(++px), 0);
}

}  // namespace vylo::graphics
