// Closed forms of the midpoint ellipse stepping (raster_ellipse.h), exact for
// radii up to 2^30: with them the stepping can start anywhere on its path
// instead of at the top, so a huge ellipse costs only its visible part.
//
// In doubled coordinates (u, v) = (2x, 2y), G(u, v) = B u^2 + A v^2 - 4AB
// with A = rx^2, B = ry^2 has the sign of the stepping's decision terms:
// region 1 lowers y at column x when G(2x, 2y - 1) >= 0, region 2 advances
// x on row y when G(2x + 1, 2y) < 0. Away from where the slope passes 1 the
// path is therefore Y(x) = the least y with G(2x, 2y + 1) >= 0 (region 1)
// and X(y) = the least x with G(2x + 1, 2y) >= 0 (region 2).
#pragma once

#include <cstdint>

#include "native/graphics/wide_product.h"

namespace vylo::graphics {

class EllipseCurve {
 public:
  EllipseCurve(int64_t rx, int64_t ry);

  int64_t rx() const { return rx_; }
  int64_t ry() const { return ry_; }
  // G(u, v) >= 0.
  bool outside(int64_t u, int64_t v) const;
  int64_t rowOfColumn(int64_t x) const;  // Y(x)
  int64_t columnOfRow(int64_t y) const;  // X(y)
  // The stepping's region-1 test B (px + 1) < A (2 py - 1) >> 1.
  bool regionOneGoesOn(int64_t px, int64_t py) const;
  // The last column of region 1 if the path followed Y all the way.
  int64_t regionOneEndEstimate() const;
  // The least column in [0, limit] with Y <= row (limit + 1 if none).
  int64_t firstColumnAtOrBelow(int64_t row, int64_t limit) const;
  // The greatest column in [from, limit] with Y >= row.
  int64_t lastColumnAtOrAbove(int64_t row, int64_t from, int64_t limit) const;
  // The greatest row in [0, limit] with X >= column (-1 if none).
  int64_t lastRowAtOrRightOf(int64_t column, int64_t limit) const;

 private:
  int64_t rx_, ry_;
  uint64_t a_, b_;
  U128 ab4_;
};

}  // namespace vylo::graphics
