// Triangle fills against the exact triangle, the same pixels for every vertex
// order, exact small cases and the degenerate ones drawn as two lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "native/graphics/raster_primitives.h"
#include "tests/unit/graphics_surface_test.h"

namespace vylo::graphics {
namespace {

using testing::PixelSet;
using testing::TestSurface;

using Triangle = std::array<int32_t, 6>;

PixelSet fill(TestSurface& s, const Triangle& t) {
  s.fill(0);
  RasterContext rc = s.context();
  rasterFillTriangle(&rc, t[0], t[1], t[2], t[3], t[4], t[5]);
  return s.drawn();
}

double side(double ax, double ay, double bx, double by, double x, double y) {
  return (bx - ax) * (y - ay) - (by - ay) * (x - ax);
}

// Signed distance inside the triangle (positive inside), in pixels.
double depth(const Triangle& t, double x, double y) {
  const double area = side(t[0], t[1], t[2], t[3], t[4], t[5]);
  const double sign = area > 0 ? 1 : -1;
  double d = 1e18;
  for (int i = 0; i < 3; ++i) {
    const int j = (i + 1) % 3;
    const double ax = t[2 * i], ay = t[2 * i + 1], bx = t[2 * j], by = t[2 * j + 1];
    d = std::min(d, sign * side(ax, ay, bx, by, x, y) / std::hypot(bx - ax, by - ay));
  }
  return d;
}

TEST(GraphicsRasterTriangle, FillFollowsTheExactTriangleInEveryVertexOrder) {
  const Triangle shapes[] = {
      {3, 2, 30, 9, 12, 27}, {2, 2, 37, 2, 20, 28}, {20, 1, 2, 28, 38, 28}, {1, 1, 38, 5, 2, 8},
      {5, 2, 6, 29, 7, 10},  {-20, -5, 60, 10, 10, 50},
  };
  TestSurface s(40, 30);
  for (const Triangle& t : shapes) {
    const PixelSet filled = fill(s, t);
    for (int32_t y = 0; y < 30; ++y) {
      for (int32_t x = 0; x < 40; ++x) {
        const double d = depth(t, x, y);
        if (filled.count({x, y}))
          EXPECT_GE(d, -1.5) << "stray pixel " << x << "," << y;
        else
          EXPECT_LE(d, 1.5) << "hole at " << x << "," << y;
      }
    }
    std::array<int, 3> order = {0, 1, 2};
    do {
      const Triangle p = {t[2 * order[0]], t[2 * order[0] + 1], t[2 * order[1]],
                          t[2 * order[1] + 1], t[2 * order[2]], t[2 * order[2] + 1]};
      EXPECT_EQ(fill(s, p), filled) << order[0] << order[1] << order[2];
    } while (std::next_permutation(order.begin(), order.end()));
  }
}

TEST(GraphicsRasterTriangle, ExactCases) {
  struct Case {
    const char* name;
    Triangle t;
    PixelSet expected;
  };
  const Case cases[] = {
      {"right angle, flat top",
       {0, 0, 4, 0, 0, 4},
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {0, 1}, {1, 1}, {2, 1}, {3, 1}, {0, 2}, {1, 2}, {2, 2}, {0, 3}, {1, 3}, {0, 4}}},
      {"right angle, flat bottom",
       {0, 0, 0, 2, 2, 2},
       {{0, 0}, {0, 1}, {1, 1}, {0, 2}, {1, 2}, {2, 2}}},
      {"two equal vertices: lines 1-2 and 2-3", {1, 1, 1, 1, 4, 2}, {{1, 1}, {2, 1}, {3, 2}, {4, 2}}},
      {"all y equal", {1, 3, 5, 3, 3, 3}, {{1, 3}, {2, 3}, {3, 3}, {4, 3}, {5, 3}}},
      {"off the clip", {-100, -100, -50, -90, -70, -40}, {}},
  };
  TestSurface s(8, 8);
  for (const Case& c : cases) EXPECT_EQ(fill(s, c.t), c.expected) << c.name;
}

}  // namespace
}  // namespace vylo::graphics
