#include <algorithm>
#include <utility>

#include "native/graphics/raster_primitives.h"
#include "native/graphics/raster_edge_walker.h"

namespace vylo::graphics {

namespace {

// True when, from the same upper point, edge a's lower end lies left of b's.
// Differences of int32 values take 33 bits: their products are compared in
// 64 bits when they fit, else as doubles.
bool leftOf(Vertex top, Vertex a, Vertex b) {
  const int64_t ax = a.x - top.x, ay = a.y - top.y, bx = b.x - top.x, by = b.y - top.y;
  const int64_t limit = int64_t{1} << 31;
  if (std::max({ax, -ax, ay, bx, -bx, by}) < limit) return ax * by < bx * ay;
  return static_cast<double>(ax) * static_cast<double>(by) < static_cast<double>(bx) * static_cast<double>(ay);
}

// Only the rows inside the clip are walked; returns how many.
int64_t fillRows(RasterContext* rc, const EdgeWalker* left, const EdgeWalker* right, int64_t firstRow,
                 int64_t lastRow) {
  firstRow = std::max<int64_t>(firstRow, rc->clipY1);
  lastRow = std::min<int64_t>(lastRow, rc->clipY2 - 1);
  for (int64_t y = firstRow; y <= lastRow; ++y) {
    const int64_t xa = left->row(y).first, xb = right->row(y).second;
    const int64_t lo = std::max<int64_t>(std::min(xa, xb), rc->clipX1), hi = std::min<int64_t>(std::max(xa, xb), rc->clipX2 - 1);
    if (lo <= hi) rasterFillSpan(rc, static_cast<int32_t>(lo), static_cast<int32_t>(hi), static_cast<int32_t>(y));
  }
  return std::max<int64_t>(0, lastRow - firstRow + 1);
}

}  // namespace

int64_t rasterFillTriangle(RasterContext* rc, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3) {
  if (clipEmpty(*rc)) return 0;
  const bool repeated = (x1 == x2 && y1 == y2) || (x2 == x3 && y2 == y3) || (x1 == x3 && y1 == y3);
  if ((x1 == x2 && x2 == x3) || (y1 == y2 && y2 == y3) || repeated) {
    rasterLine(rc, x1, y1, x2, y2);
    rasterLine(rc, x2, y2, x3, y3);
    return 0;
  }
  const int32_t left = std::min({x1, x2, x3}), right = std::max({x1, x2, x3});
  const int32_t top = std::min({y1, y2, y3}), bottom = std::max({y1, y2, y3});
  if (right < rc->clipX1 || left >= rc->clipX2 || bottom < rc->clipY1 || top >= rc->clipY2) return 0;
  Vertex v[3] = {{x1, y1}, {x2, y2}, {x3, y3}};
  std::stable_sort(v, v + 3, [](const Vertex& a, const Vertex& b) { return a.y < b.y; });
  const Vertex a = v[0], b = v[1], c = v[2];
  if (a.y == b.y) {  // flat top: one part, down to the bottom row
    const EdgeWalker fromA(a, c), fromB(b, c);
    const bool aLeft = a.x < b.x;
    return fillRows(rc, aLeft ? &fromA : &fromB, aLeft ? &fromB : &fromA, a.y, c.y);
  }
  const EdgeWalker shortEdge(a, b), longEdge(a, c);
  const bool shortLeft = leftOf(a, b, c);
  if (b.y == c.y)  // flat bottom: one part, including the bottom row
    return fillRows(rc, shortLeft ? &shortEdge : &longEdge, shortLeft ? &longEdge : &shortEdge, a.y, c.y);
  const int64_t upper = fillRows(rc, shortLeft ? &shortEdge : &longEdge, shortLeft ? &longEdge : &shortEdge, a.y, b.y - 1);
  const EdgeWalker third(b, c);
  return upper + fillRows(rc, shortLeft ? &third : &longEdge, shortLeft ? &longEdge : &third, b.y, c.y);
}

}  // namespace vylo::graphics
