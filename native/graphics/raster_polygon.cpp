#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "native/graphics/raster_edge_walker.h"
#include "native/graphics/raster_primitives.h"

namespace vylo::graphics {

namespace {

// An edge covers the rows from its upper end to the row above its lower end.
struct PolygonEdge {
  int64_t firstRow;
  int64_t endRow;  // exclusive
  EdgeWalker walker;
};

// Where an edge crosses a row: the pixels its walk sets there.
struct Crossing {
  int64_t lo, hi;
};

// Vertices keep their full range once translated: 64 bits, never clamped,
// since a moved corner moves the edges through the clip.
Vertex translated(const int32_t* xs, const int32_t* ys, int32_t i, int32_t tx, int32_t ty) {
  return {static_cast<int64_t>(xs[i]) + tx, static_cast<int64_t>(ys[i]) + ty};
}

// Native-heap arrays: a count whose bytes overflow size_t fails like malloc.
template <typename T>
T* allocateArray(int32_t n) {
  if (static_cast<uint64_t>(n) * sizeof(T) > SIZE_MAX) return nullptr;
  return static_cast<T*>(std::malloc(static_cast<size_t>(n) * sizeof(T)));
}

}  // namespace

void rasterFillPolygon(RasterContext* rc, const int32_t* xs, const int32_t* ys, int32_t n, int32_t tx, int32_t ty) {
  tryRasterFillPolygon(rc, xs, ys, n, tx, ty);
}

bool tryRasterFillPolygon(RasterContext* rc, const int32_t* xs, const int32_t* ys, int32_t n, int32_t tx,
                          int32_t ty) {
  if (n <= 0 || clipEmpty(*rc)) return true;
  PolygonEdge* const edges = allocateArray<PolygonEdge>(n);
  Crossing* const crossings = allocateArray<Crossing>(n);
  if (edges == nullptr || crossings == nullptr) {
    std::free(edges);
    std::free(crossings);
    return false;
  }
  int32_t edgeCount = 0;
  int64_t top = INT64_MAX, bottom = INT64_MIN;
  for (int32_t i = 0; i < n; ++i) {
    Vertex upper = translated(xs, ys, i == 0 ? n - 1 : i - 1, tx, ty), lower = translated(xs, ys, i, tx, ty);
    top = std::min({top, upper.y, lower.y});
    bottom = std::max({bottom, upper.y, lower.y});
    if (upper.y == lower.y) continue;
    if (upper.y > lower.y) std::swap(upper, lower);
    if (lower.y <= rc->clipY1 || upper.y >= rc->clipY2) continue;
    new (&edges[edgeCount++]) PolygonEdge{std::max<int64_t>(upper.y, rc->clipY1), lower.y, EdgeWalker(upper, lower)};
  }
  std::stable_sort(edges, edges + edgeCount,
                   [](const PolygonEdge& a, const PolygonEdge& b) { return a.firstRow < b.firstRow; });
  const int32_t savedStroke = rc->stroke;
  rc->stroke = kStrokeSolid;
  const int64_t lastRow = std::min<int64_t>(rc->clipY2, bottom);
  for (int64_t y = std::max<int64_t>(rc->clipY1, top); y < lastRow; ++y) {
    int32_t crossingCount = 0;
    for (int32_t i = 0; i < edgeCount && edges[i].firstRow <= y; ++i) {
      if (y >= edges[i].endRow) continue;
      const auto [lo, hi] = edges[i].walker.row(y);
      crossings[crossingCount++] = {lo, hi};
    }
    std::sort(crossings, crossings + crossingCount,
              [](const Crossing& a, const Crossing& b) { return a.lo != b.lo ? a.lo < b.lo : a.hi < b.hi; });
    // Even-odd pairs, each from its left edge's leftmost pixel to its right
    // edge's rightmost, as a triangle's rows are filled.
    for (int32_t i = 0; i + 1 < crossingCount; i += 2) {
      const int64_t lo = std::max<int64_t>(crossings[i].lo, rc->clipX1);
      const int64_t hi = std::min<int64_t>(std::max(crossings[i].hi, crossings[i + 1].hi), rc->clipX2 - 1);
      if (lo <= hi) rasterFillSpan(rc, static_cast<int32_t>(lo), static_cast<int32_t>(hi), static_cast<int32_t>(y));
    }
  }
  rc->stroke = savedStroke;
  std::free(edges);
  std::free(crossings);
  return true;
}

}  // namespace vylo::graphics
