// The polygon fill against the exact polygon: every filled pixel lies within
// a pixel and a half of it, every pixel deeper inside is filled; exact cases
// for axis-aligned shapes and far corners; a triangle fills as the triangle
// fill does, however far its corners lie.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "native/graphics/raster_primitives.h"
#include "tests/unit/graphics_surface_test.h"

namespace vylo::graphics {
namespace {

using testing::PixelSet;
using testing::TestSurface;

struct Polygon {
  std::vector<int32_t> xs, ys;
};

bool insideEvenOdd(const Polygon& p, double x, double y) {
  bool in = false;
  const size_t n = p.xs.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const double xi = p.xs[i], yi = p.ys[i], xj = p.xs[j], yj = p.ys[j];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

double distanceToOutline(const Polygon& p, double x, double y) {
  double best = 1e18;
  const size_t n = p.xs.size();
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const double ax = p.xs[j], ay = p.ys[j], bx = p.xs[i], by = p.ys[i];
    const double dx = bx - ax, dy = by - ay, len2 = dx * dx + dy * dy;
    const double t = len2 == 0 ? 0 : std::clamp(((x - ax) * dx + (y - ay) * dy) / len2, 0.0, 1.0);
    best = std::min(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
  }
  return best;
}

TEST(GraphicsRasterPolygon, FillFollowsTheExactPolygon) {
  const Polygon shapes[] = {
      {{3, 30, 12}, {2, 9, 27}},                           // triangle
      {{2, 35, 35, 20, 2}, {2, 4, 25, 10, 28}},            // concave
      {{18, 22, 34, 24, 28, 18, 8, 12, 2, 14}, {1, 12, 12, 19, 30, 23, 30, 19, 12, 12}},  // star, crossing edges
      {{-10, 50, 5}, {-5, 10, 40}},                        // cut by every edge of the surface
  };
  TestSurface s(40, 32);
  for (const Polygon& p : shapes) {
    s.fill(0);
    RasterContext rc = s.context(0xFFFFFFFF, kStrokeDotted);  // the fill is SOLID whatever the stroke
    rasterFillPolygon(&rc, p.xs.data(), p.ys.data(), static_cast<int32_t>(p.xs.size()), 0, 0);
    const PixelSet filled = s.drawn();
    for (int32_t y = 0; y < 32; ++y) {
      for (int32_t x = 0; x < 40; ++x) {
        const bool in = insideEvenOdd(p, x, y), near = distanceToOutline(p, x, y) <= 1.5;
        if (filled.count({x, y}))
          EXPECT_TRUE(in || near) << "stray pixel " << x << "," << y;
        else
          EXPECT_TRUE(!in || near) << "hole at " << x << "," << y;
      }
    }
  }
}

PixelSet rectPixels(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  PixelSet out;
  for (int32_t y = y1; y <= y2; ++y)
    for (int32_t x = x1; x <= x2; ++x) out.insert({x, y});
  return out;
}

TEST(GraphicsRasterPolygon, ExactCases) {
  struct Case {
    const char* name;
    Polygon p;
    int32_t tx, ty;
    PixelSet expected;
  };
  const Case cases[] = {
      // Lower rows excluded, both ends of each span included.
      {"square", {{2, 8, 8, 2}, {2, 2, 6, 6}}, 0, 0, rectPixels(2, 2, 8, 5)},
      {"translated", {{0, 6, 6, 0}, {0, 0, 4, 4}}, 2, 2, rectPixels(2, 2, 8, 5)},
      {"flat", {{1, 9, 5}, {3, 3, 3}}, 0, 0, {}},
      {"no vertices", {{}, {}}, 0, 0, {}},
      // Corners far off the surface, and translations past 2^31.
      {"far square", {{-100000, 100000, 100000, -100000}, {-100000, -100000, 100000, 100000}}, 0, 0,
       rectPixels(0, 0, 11, 9)},
      {"translation past 2^31", {{0, 10, 10, 0}, {0, 0, 10, 10}}, INT32_MAX, 0, {}},
      {"negative translation", {{0, 70000, 70000, 0}, {0, 0, 5, 5}}, -70000, 0, rectPixels(0, 0, 0, 4)},
  };
  TestSurface s(12, 10);
  for (const Case& c : cases) {
    s.fill(0);
    RasterContext rc = s.context();
    rasterFillPolygon(&rc, c.p.xs.data(), c.p.ys.data(), static_cast<int32_t>(c.p.xs.size()), c.tx, c.ty);
    EXPECT_EQ(s.drawn(), c.expected) << c.name;
  }
}

// A triangle whose corners lie 10^3 to 2^30 pixels off the surface and one
// of whose edges crosses it: the polygon fill walks that edge as the triangle
// fill does, so the two fill the same pixels (no corner is on the surface,
// so the triangle's own bottom row never shows).
TEST(GraphicsRasterPolygon, FarCornersFillAsTheTriangleDoes) {
  struct Shape {  // corners as multiples of s, in eighths, around the centre
    int32_t ax, ay, bx, by, cx, cy;
  };
  const Shape shapes[] = {
      {-8, -4, 8, 4, -4, 8},    // x-major edge through the surface
      {-3, -8, 3, 8, 8, -2},    // y-major
      {8, -2, -8, 2, 8, 8},     // falling to the left
  };
  const int64_t scales[] = {1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000, int64_t{1} << 30};
  TestSurface s(40, 32);
  for (const Shape& shape : shapes) {
    for (const int64_t scale : scales) {
      // The edge a-b is nudged off the centre so it passes between pixels.
      auto at = [scale](int32_t eighths, int32_t centre, int32_t nudge) {
        return static_cast<int32_t>(centre + scale * eighths / 8 + nudge);
      };
      const int32_t xs[] = {at(shape.ax, 20, 0), at(shape.bx, 20, 1), at(shape.cx, 20, 0)};
      const int32_t ys[] = {at(shape.ay, 16, 0), at(shape.by, 16, 3), at(shape.cy, 16, 0)};
      s.fill(0);
      RasterContext rc = s.context();
      rasterFillTriangle(&rc, xs[0], ys[0], xs[1], ys[1], xs[2], ys[2]);
      const PixelSet triangle = s.drawn();
      s.fill(0);
      rasterFillPolygon(&rc, xs, ys, 3, 0, 0);
      const PixelSet polygon = s.drawn();
      EXPECT_FALSE(triangle.empty()) << "scale " << scale;
      EXPECT_LT(triangle.size(), 40u * 32u) << "scale " << scale;
      EXPECT_EQ(polygon, triangle) << "shape " << (&shape - shapes) << ", scale " << scale;
    }
  }
}

// Edge records for 2^31 - 1 vertices pass the 32-bit address space: the
// fill reports it, before reading a vertex, instead of writing through null.
TEST(GraphicsRasterPolygon, UnallocatableEdgesAreReported) {
  TestSurface s(4, 4);
  s.fill(0);
  RasterContext rc = s.context();
  const int32_t one[1] = {0};
  EXPECT_FALSE(tryRasterFillPolygon(&rc, one, one, INT32_MAX, 0, 0));
  EXPECT_TRUE(s.drawn().empty());
  const int32_t xs[] = {0, 3, 0}, ys[] = {0, 0, 3};
  EXPECT_TRUE(tryRasterFillPolygon(&rc, xs, ys, 3, 0, 0));
}

}  // namespace
}  // namespace vylo::graphics
