// A triangle or polygon edge walked with Bresenham's algorithm from its
// upper end, asked for any row directly: shapes whose corners lie far off
// the clip are filled from the rows they cross, never from moved corners.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>

#include "native/graphics/raster_walk.h"

namespace vylo::graphics {

struct Vertex {
  int64_t x, y;
};

// The leftmost and rightmost x the full walk sets on a row, computed without
// walking the rows or columns before it (an edge may be 2^32 long and almost
// all of it off the clip).
class EdgeWalker {
 public:
  EdgeWalker(Vertex upper, Vertex lower) : x0_(upper.x), y0_(upper.y), sx_(lower.x >= upper.x ? 1 : -1) {
    const int64_t width = lower.x >= upper.x ? lower.x - upper.x : upper.x - lower.x, height = lower.y - upper.y;
    majorX_ = height < width;
    major_ = static_cast<uint64_t>(majorX_ ? width : height);
    minor_ = static_cast<uint64_t>(majorX_ ? height : width);
  }

  // Rows above the edge give its upper end, rows below its lower end.
  std::pair<int64_t, int64_t> row(int64_t y) const {
    const uint64_t along = static_cast<uint64_t>(std::max<int64_t>(0, y - y0_));
    if (!majorX_) {
      const int64_t x = x0_ + sx_ * walkAt(major_, minor_, std::min(along, major_)).steps;
      return {x, x};
    }
    const uint64_t n = std::min(along, minor_);
    const int64_t first = static_cast<int64_t>(firstStepWith(major_, minor_, n));
    const int64_t last = static_cast<int64_t>(n < minor_ ? firstStepWith(major_, minor_, n + 1) - 1 : major_);
    const int64_t a = x0_ + sx_ * first, b = x0_ + sx_ * last;
    return {std::min(a, b), std::max(a, b)};
  }

 private:
  int64_t x0_, y0_, sx_;
  bool majorX_;
  uint64_t major_, minor_;
};

}  // namespace vylo::graphics
