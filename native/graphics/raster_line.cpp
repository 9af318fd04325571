#include <algorithm>
#include <cstdlib>

#include "native/graphics/raster_pixel.h"
#include "native/graphics/raster_primitives.h"
#include "native/graphics/raster_walk.h"

namespace vylo::graphics {

namespace {

void verticalLine(RasterContext* rc, int32_t x, int32_t ya, int32_t yb) {
  if (x < rc->clipX1 || x >= rc->clipX2) return;
  if (ya > yb) std::swap(ya, yb);
  ya = std::max(ya, rc->clipY1);
  yb = std::min(yb, rc->clipY2 - 1);
  for (int32_t y = ya; y <= yb; ++y) plotStroked(rc, x, y, &rc->dash);
}

// Bresenham along a major axis, walked from its lower end (a0, b0); majorX
// says whether a is x. Only the steps whose pixels can lie in the clip are walked.
void walkLine(RasterContext* rc, bool majorX, int64_t a0, int64_t b0, int64_t a1, int64_t b1) {
  const int64_t aMin = majorX ? rc->clipX1 : rc->clipY1, aMax = (majorX ? rc->clipX2 : rc->clipY2) - 1;
  const int64_t bMin = majorX ? rc->clipY1 : rc->clipX1, bMax = (majorX ? rc->clipY2 : rc->clipX2) - 1;
  const uint64_t len = static_cast<uint64_t>(a1 - a0);
  const uint64_t m = static_cast<uint64_t>(b1 > b0 ? b1 - b0 : b0 - b1);
  const int64_t dir = b1 > b0 ? 1 : -1;
  // Minor steps that keep b inside [bMin, bMax].
  const int64_t needFirst = dir > 0 ? bMin - b0 : b0 - bMax;
  const int64_t needLast = dir > 0 ? bMax - b0 : b0 - bMin;
  if (needLast < 0 || needFirst > static_cast<int64_t>(m)) return;
  int64_t kLo = std::max<int64_t>(0, aMin - a0);
  int64_t kHi = std::min<int64_t>(static_cast<int64_t>(len), aMax - a0);
  if (needFirst > 0) kLo = std::max<int64_t>(kLo, static_cast<int64_t>(firstStepWith(len, m, needFirst)));
  if (needLast < static_cast<int64_t>(m))
    kHi = std::min<int64_t>(kHi, static_cast<int64_t>(firstStepWith(len, m, needLast + 1)) - 1);
  if (kLo > kHi) return;
  WalkState w = walkAt(len, m, static_cast<uint64_t>(kLo));
  int64_t b = b0 + dir * w.steps;
  int64_t error = w.error;
  const int64_t grow = 2 * static_cast<int64_t>(m), shrink = 2 * (static_cast<int64_t>(m) - static_cast<int64_t>(len));
  bool drawn = false;
  for (int64_t k = kLo; k <= kHi; ++k) {
    const int32_t x = static_cast<int32_t>(majorX ? a0 + k : b), y = static_cast<int32_t>(majorX ? b : a0 + k);
    if (insideClip(*rc, x, y)) {
      plotStroked(rc, x, y, &rc->dash);
      drawn = true;
    } else if (drawn) {
      return;
    }
    if (error < 0) {
      error += grow;
    } else {
      b += dir;
      error += shrink;
    }
  }
}

}  // namespace

void rasterLine(RasterContext* rc, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  if (x1 == x2 && y1 == y2) return rasterBlendPixel(*rc, x1, y1);
  if (x1 == x2) return verticalLine(rc, x1, y1, y2);
  if (y1 == y2) return rasterFillSpan(rc, x1, x2, y1);
  const int64_t dx = static_cast<int64_t>(x2) - x1, dy = static_cast<int64_t>(y2) - y1;
  const bool majorX = std::llabs(dy) < std::llabs(dx);
  int64_t a0 = majorX ? x1 : y1, b0 = majorX ? y1 : x1, a1 = majorX ? x2 : y2, b1 = majorX ? y2 : x2;
  if (a0 > a1) {
    std::swap(a0, a1);
    std::swap(b0, b1);
  }
  walkLine(rc, majorX, a0, b0, a1, b1);
}

}  // namespace vylo::graphics
