#include <algorithm>
#include <utility>

#include "native/graphics/raster_primitives.h"

namespace vylo::graphics {

namespace {

struct Vertex {
  int64_t x, y;
};

// Bresenham along one edge from its upper end, handing out the pixels of one
// row at a time: the leftmost and rightmost x the walk sets on that row.
class EdgeWalker {
 public:
  EdgeWalker(Vertex upper, Vertex lower)
      : x_(upper.x), y_(upper.y), endX_(lower.x), endY_(lower.y), sx_(lower.x >= upper.x ? 1 : -1) {
    const int64_t width = lower.x >= upper.x ? lower.x - upper.x : upper.x - lower.x, height = lower.y - upper.y;
    majorX_ = height < width;
    major_ = majorX_ ? width : height;
    minor_ = majorX_ ? height : width;
    error_ = 2 * minor_ - major_;
  }

  // Rows are asked for in order, each at most once, from the upper end down.
  std::pair<int64_t, int64_t> row(int64_t y) {
    while (y_ < y) step();
    int64_t lo = x_, hi = x_;
    while (majorX_ && !(x_ == endX_ && y_ == endY_)) {
      step();
      if (y_ != y) break;
      lo = std::min(lo, x_);
      hi = std::max(hi, x_);
    }
    return {lo, hi};
  }

 private:
  void step() {
    if (x_ == endX_ && y_ == endY_) return;
    const bool minorStep = error_ >= 0;
    error_ += minorStep ? 2 * (minor_ - major_) : 2 * minor_;
    if (majorX_) {
      x_ += sx_;
      if (minorStep) ++y_;
    } else {
      ++y_;
      if (minorStep) x_ += sx_;
    }
  }

  int64_t x_, y_, endX_, endY_, sx_;
  bool majorX_;
  int64_t major_, minor_, error_;
};

// True when, from the same upper point, edge a's lower end lies left of b's.
// Differences of int32 values take 33 bits: their products are compared in
// 64 bits when they fit, else as doubles.
bool leftOf(Vertex top, Vertex a, Vertex b) {
  const int64_t ax = a.x - top.x, ay = a.y - top.y, bx = b.x - top.x, by = b.y - top.y;
  const int64_t limit = int64_t{1} << 31;
  if (std::max({ax, -ax, ay, bx, -bx, by}) < limit) return ax * by < bx * ay;
  return static_cast<double>(ax) * static_cast<double>(by) < static_cast<double>(bx) * static_cast<double>(ay);
}

void fillRows(RasterContext* rc, EdgeWalker* left, EdgeWalker* right, int64_t firstRow, int64_t lastRow) {
  for (int64_t y = firstRow; y <= lastRow; ++y) {
    const int64_t xa = left->row(y).first, xb = right->row(y).second;
    if (y < rc->clipY1 || y >= rc->clipY2) continue;
    const int64_t lo = std::max<int64_t>(std::min(xa, xb), rc->clipX1), hi = std::min<int64_t>(std::max(xa, xb), rc->clipX2 - 1);
    if (lo <= hi) rasterFillSpan(rc, static_cast<int32_t>(lo), static_cast<int32_t>(hi), static_cast<int32_t>(y));
  }
}

}  // namespace

void rasterFillTriangle(RasterContext* rc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
  if (clipEmpty(*rc)) return;
  const bool repeated = (x1 == x2 && y1 == y2) || (x2 == x3 && y2 == y3) || (x1 == x3 && y1 == y3);
  if ((x1 == x2 && x2 == x3) || (y1 == y2 && y2 == y3) || repeated) {
    rasterLine(rc, x1, y1, x2, y2);
    rasterLine(rc, x2, y2, x3, y3);
    return;
  }
  const int32_t left = std::min({x1, x2, x3}), right = std::max({x1, x2, x3});
  const int32_t top = std::min({y1, y2, y3}), bottom = std::max({y1, y2, y3});
  if (right < rc->clipX1 || left >= rc->clipX2 || bottom < rc->clipY1 || top >= rc->clipY2) return;
  Vertex v[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
  std::stable_sort(v, v + 3, [](const Vertex& a, const Vertex& b) { return a.y < b.y; });
  const Vertex a = v[0], b = v[1], c = v[2];
  if (a.y == b.y) {  // flat top: one part, down to the bottom row
    EdgeWalker fromA(a, c), fromB(b, c);
    const bool aLeft = a.x < b.x;
    fillRows(rc, aLeft ? &fromA : &fromB, aLeft ? &fromB : &fromA, a.y, c.y);
    return;
  }
  EdgeWalker shortEdge(a, b), longEdge(a, c);
  const bool shortLeft = leftOf(a, b, c);
  if (b.y == c.y) {  // flat bottom: one part, including the bottom row
    fillRows(rc, shortLeft ? &shortEdge : &longEdge, shortLeft ? &longEdge : &shortEdge, a.y, c.y);
    return;
  }
  fillRows(rc, shortLeft ? &shortEdge : &longEdge, shortLeft ? &longEdge : &shortEdge, a.y, b.y - 1);
  EdgeWalker third(b, c);
  fillRows(rc, shortLeft ? &third : &longEdge, shortLeft ? &longEdge : &third, b.y, c.y);
}

}  // namespace vylo::graphics
