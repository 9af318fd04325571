// The stepped points of one ellipse quadrant that a primitive can see, in
// stepping order and with their place in the whole stepping (for the dash
// counters). Radii up to 32767 are stepped from the top in 64 bits; larger
// ones start near the visible part through the closed forms of
// raster_ellipse_curve.h and walk only that part, in 128-bit decisions.
#pragma once

#include <algorithm>
#include <cstdint>

#include "native/graphics/raster_ellipse.h"
#include "native/graphics/raster_ellipse_curve.h"

namespace vylo::graphics {

// Quadrant-local box of the points wanted. A fill wants the points of every
// visible row, but outside [x0, x1] no span end moves inside the clip, so
// a row's points there all draw the same clipped spans unless a ray's end
// column lies between them: there it gets only the first and last point of
// each such stretch and the points at the break columns.
struct EllipseWindow {
  int64_t x0, x1, y0, y1;
  bool fill = false;
  int64_t breaks[16] = {};
  int32_t breakCount = 0;
};

constexpr int32_t kEllipseSteppedRadius = 32767;  // 64-bit terms stay below 2^63
constexpr int64_t kEllipseSeekMargin = 64;        // rows or columns walked before the window, past any lag

namespace ellipse_walk {

inline bool isBreak(const EllipseWindow& w, int64_t x) {
  for (int32_t i = 0; i < w.breakCount; ++i)
    if (w.breaks[i] == x) return true;
  return false;
}

inline int64_t nextBreakAfter(const EllipseWindow& w, int64_t x, int64_t limit) {
  int64_t next = limit;
  for (int32_t i = 0; i < w.breakCount; ++i)
    if (w.breaks[i] > x && w.breaks[i] < next) next = w.breaks[i];
  return next;
}

// A stretch of a row whose points all draw the same clipped spans between
// breaks: its first and last point and those at the breaks.
template <typename Plot>
void collapsed(const EllipseWindow& w, int64_t row, int64_t xa, int64_t xb, int64_t index0, int64_t from, int64_t to,
               Plot& plot) {
  for (int64_t x = std::max(xa, from); x <= std::min(xb, to); x = nextBreakAfter(w, x, std::min(xb, to))) {
    plot(x, row, index0 + x - xa);
    if (x == std::min(xb, to)) break;
  }
}

// The consecutive points xa..xb of one row, the first being point index0.
template <typename Plot>
void run(const EllipseWindow& w, int64_t row, int64_t xa, int64_t xb, int64_t index0, Plot& plot) {
  if (row < w.y0 || row > w.y1 || xa > xb) return;
  if (w.fill) collapsed(w, row, xa, xb, index0, xa, w.x0 - 1, plot);
  for (int64_t x = std::max(xa, w.x0); x <= std::min(xb, w.x1); ++x) plot(x, row, index0 + x - xa);
  if (w.fill) collapsed(w, row, xa, xb, index0, std::max(w.x1, w.x0 - 1) + 1, xb, plot);
}

// px on row 0 at the end of region 2, which starts below (x1, y1).
inline int64_t columnAtRowZero(const EllipseCurve& c, int64_t x1, int64_t y1) {
  int64_t p = x1, y = y1 - 1;
  if (y > 2 * kEllipseSeekMargin) {
    y = kEllipseSeekMargin;
    p = c.columnOfRow(y + 1);
  }
  for (; y >= 0; --y)
    if (!c.outside(2 * p + 1, 2 * y)) ++p;
  return p;
}

template <typename Plot>
void seeking(int64_t rx, int64_t ry, const EllipseWindow& w, Plot& plot) {
  const EllipseCurve c(rx, ry);
  // Region 1 follows Y except where its slope nears 1: walk the end of it.
  const int64_t estimate = c.regionOneEndEstimate();
  const int64_t seed = std::max<int64_t>(0, estimate - kEllipseSeekMargin);
  int64_t px = seed, py = seed == 0 ? ry : c.rowOfColumn(seed);
  while (c.regionOneGoesOn(px, py)) {
    if (c.outside(2 * (px + 1), 2 * py - 1)) --py;
    ++px;
  }
  const int64_t x1 = px, y1 = py;

  // Region 1: columns 0..x1, rows falling from ry to y1, taken a row's run
  // at a time where the path follows Y, a point at a time after that.
  if (w.y1 >= y1 && w.y0 <= ry && (w.fill || w.x0 <= x1)) {
    int64_t first = c.firstColumnAtOrBelow(w.y1, x1);
    if (!w.fill) first = std::max(first, w.x0);
    px = first >= seed ? seed : std::max<int64_t>(0, first - kEllipseSeekMargin);
    py = px == 0 ? ry : c.rowOfColumn(px);
    while (py >= w.y0 && (w.fill || px <= w.x1)) {
      const int64_t last = px + 1 < seed ? c.lastColumnAtOrAbove(py, px, seed - 1) : px;
      run(w, py, px, last, px, plot);
      if (last == x1) break;
      if (c.outside(2 * (last + 1), 2 * py - 1)) --py;
      px = last + 1;
    }
  }

  // Region 2: one point per row from y1 - 1 down to 0.
  int64_t top = std::min(y1 - 1, w.y1);
  if (!w.fill) top = std::min(top, c.lastRowAtOrRightOf(w.x0, y1 - 1));
  if (top >= 0 && top >= w.y0) {
    int64_t y = y1 - 1, p = x1;
    if (top + kEllipseSeekMargin < y1 - 1 - kEllipseSeekMargin) {
      y = top + kEllipseSeekMargin;
      p = c.columnOfRow(y + 1);
    }
    for (; y >= std::max<int64_t>(w.y0, 0); --y) {
      if (!c.outside(2 * p + 1, 2 * y)) ++p;
      if (y > top) continue;
      if (!w.fill && p > w.x1) break;
      if (w.fill || p >= w.x0) plot(p, y, x1 + (y1 - y));
    }
  }

  // The rest of row 0.
  if (w.y0 <= 0 && w.y1 >= 0) {
    const int64_t end = columnAtRowZero(c, x1, y1);
    run(w, 0, end + 1, rx, x1 + y1 + 1, plot);
  }
}

}  // namespace ellipse_walk

// plot(px, py, index) for the points of the window; index counts every
// point of the whole stepping from 0 at (0, ry).
template <typename Plot>
void rasterEllipseWalk(int32_t rx, int32_t ry, const EllipseWindow& w, Plot plot) {
  if ((w.x0 > w.x1 && !w.fill) || w.y0 > w.y1) return;
  if (std::max(rx, ry) > kEllipseSteppedRadius) return ellipse_walk::seeking(rx, ry, w, plot);
  int64_t index = 0;
  rasterEllipse(rx, ry, [&](int32_t px, int32_t py) {
    if (py >= w.y0 && py <= w.y1 && (w.fill || (px >= w.x0 && px <= w.x1))) plot(px, py, index);
    ++index;
  });
}

}  // namespace vylo::graphics
