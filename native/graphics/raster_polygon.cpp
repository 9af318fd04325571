#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "native/graphics/raster_primitives.h"

namespace vylo::graphics {

namespace {

// 16.16 values reach 65535 * 65536 and more: kept in 64 bits.
struct PolygonEdge {
  int32_t firstRow;
  int32_t endRow;  // exclusive: the lower end's row
  int64_t x;
  int64_t slope;
};

int32_t clampVertex(int32_t v, int32_t translation) {
  return static_cast<int32_t>(std::clamp<int64_t>(static_cast<int64_t>(v) + translation, -65536, 65535));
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
  int64_t* const crossings = allocateArray<int64_t>(n);
  if (edges == nullptr || crossings == nullptr) {
    std::free(edges);
    std::free(crossings);
    return false;
  }
  int32_t edgeCount = 0;
  int32_t top = INT32_MAX, bottom = INT32_MIN;
  for (int32_t i = 0; i < n; ++i) {
    const int32_t from = i == 0 ? n - 1 : i - 1;
    int32_t xu = clampVertex(xs[from], tx), yu = clampVertex(ys[from], ty);
    int32_t xl = clampVertex(xs[i], tx), yl = clampVertex(ys[i], ty);
    top = std::min(top, std::min(yu, yl));
    bottom = std::max(bottom, std::max(yu, yl));
    if (yu == yl) continue;
    if (yu > yl) {
      std::swap(xu, xl);
      std::swap(yu, yl);
    }
    if (yl <= rc->clipY1) continue;
    PolygonEdge e{yu, yl, static_cast<int64_t>(xu) * 65536,
                  static_cast<int64_t>(xl - xu) * 65536 / static_cast<int64_t>(yl - yu)};
    if (yu < rc->clipY1) {
      e.x += e.slope * (rc->clipY1 - yu);
      e.firstRow = rc->clipY1;
    }
    edges[edgeCount++] = e;
  }
  std::stable_sort(edges, edges + edgeCount, [](const PolygonEdge& a, const PolygonEdge& b) {
    return a.firstRow != b.firstRow ? a.firstRow < b.firstRow : a.x < b.x;
  });
  const int32_t savedStroke = rc->stroke;
  rc->stroke = kStrokeSolid;
  const int32_t lastRow = std::min(rc->clipY2, bottom);
  for (int32_t y = std::max(rc->clipY1, top); y < lastRow; ++y) {
    int32_t crossingCount = 0;
    for (int32_t i = 0; i < edgeCount; ++i) {
      PolygonEdge& e = edges[i];
      if (e.firstRow > y) break;  // sorted by first row
      if (y >= e.endRow) continue;
      crossings[crossingCount++] = e.x;
      e.x += e.slope;
    }
    std::sort(crossings, crossings + crossingCount);
    for (int32_t i = 0; i + 1 < crossingCount; i += 2)
      rasterLine(rc, static_cast<int32_t>(crossings[i] >> 16), y, static_cast<int32_t>(crossings[i + 1] >> 16), y);
  }
  rc->stroke = savedStroke;
  std::free(edges);
  std::free(crossings);
  return true;
}

}  // namespace vylo::graphics
