#include "native/graphics/raster_ellipse_curve.h"

#include <algorithm>
#include <cmath>

namespace vylo::graphics {

EllipseCurve::EllipseCurve(int64_t rx, int64_t ry)
    : rx_(rx),
      ry_(ry),
      a_(static_cast<uint64_t>(rx) * static_cast<uint64_t>(rx)),
      b_(static_cast<uint64_t>(ry) * static_cast<uint64_t>(ry)),
      ab4_(multiplyWide(a_, 4 * b_)) {}

bool EllipseCurve::outside(int64_t u, int64_t v) const {
  const auto uu = static_cast<uint64_t>(u < 0 ? -u : u), vv = static_cast<uint64_t>(v < 0 ? -v : v);
  return !(multiplyWide(b_, uu * uu) + multiplyWide(a_, vv * vv) < ab4_);
}

int64_t EllipseCurve::rowOfColumn(int64_t x) const {
  // A first guess in floating point, then the exact test decides.
  const double left = static_cast<double>(a_ - static_cast<uint64_t>(x) * static_cast<uint64_t>(x));
  int64_t y = a_ == 0 ? 0 : static_cast<int64_t>(static_cast<double>(ry_) * std::sqrt(left / static_cast<double>(a_)));
  y = std::clamp<int64_t>(y, 0, ry_);
  while (y > 0 && outside(2 * x, 2 * y - 1)) --y;
  while (!outside(2 * x, 2 * y + 1)) ++y;
  return y;
}

int64_t EllipseCurve::columnOfRow(int64_t y) const {
  const double left = static_cast<double>(b_ - static_cast<uint64_t>(y) * static_cast<uint64_t>(y));
  int64_t x = b_ == 0 ? 0 : static_cast<int64_t>(static_cast<double>(rx_) * std::sqrt(left / static_cast<double>(b_)));
  x = std::clamp<int64_t>(x, 0, rx_);
  while (x > 0 && outside(2 * x - 1, 2 * y)) --x;
  while (!outside(2 * x + 1, 2 * y)) ++x;
  return x;
}

bool EllipseCurve::regionOneGoesOn(int64_t px, int64_t py) const {
  // n < floor(m / 2) exactly when m >= 2n + 2.
  if (py < 1) return false;
  return !(multiplyWide(a_, static_cast<uint64_t>(2 * py - 1)) <
           multiplyWide(2 * b_, static_cast<uint64_t>(px + 1)) + U128{0, 2});
}

int64_t EllipseCurve::regionOneEndEstimate() const {
  int64_t lo = 0, hi = rx_;  // the least px where region 1 stops
  while (lo < hi) {
    const int64_t mid = lo + (hi - lo) / 2;
    if (regionOneGoesOn(mid, rowOfColumn(mid)))
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

int64_t EllipseCurve::firstColumnAtOrBelow(int64_t row, int64_t limit) const {
  int64_t lo = 0, hi = limit + 1;
  while (lo < hi) {
    const int64_t mid = lo + (hi - lo) / 2;
    if (rowOfColumn(mid) <= row)
      hi = mid;
    else
      lo = mid + 1;
  }
  return lo;
}

int64_t EllipseCurve::lastColumnAtOrAbove(int64_t row, int64_t from, int64_t limit) const {
  int64_t lo = from, hi = limit;
  while (lo < hi) {
    const int64_t mid = hi - (hi - lo) / 2;
    if (rowOfColumn(mid) >= row)
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

int64_t EllipseCurve::lastRowAtOrRightOf(int64_t column, int64_t limit) const {
  int64_t lo = -1, hi = limit;
  while (lo < hi) {
    const int64_t mid = hi - (hi - lo) / 2;
    if (columnOfRow(mid) >= column)
      lo = mid;
    else
      hi = mid - 1;
  }
  return lo;
}

}  // namespace vylo::graphics
