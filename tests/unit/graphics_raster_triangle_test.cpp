// Triangle fills against the exact triangle, the same pixels for every vertex
// order, exact small cases and the degenerate ones drawn as two lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstdlib>
#include <cmath>
#include <utility>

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

// The fill as it was walked before rows could be entered directly: every
// edge stepped pixel by pixel from its upper end, every row visited. Slow
// for long edges, so only for triangles of some 10^5 pixels.
class SteppedEdge {
 public:
  SteppedEdge(std::pair<int64_t, int64_t> upper, std::pair<int64_t, int64_t> lower)
      : x_(upper.first), y_(upper.second), endX_(lower.first), endY_(lower.second),
        sx_(lower.first >= upper.first ? 1 : -1) {
    const int64_t width = std::llabs(lower.first - upper.first), height = lower.second - upper.second;
    majorX_ = height < width;
    major_ = majorX_ ? width : height;
    minor_ = majorX_ ? height : width;
    error_ = 2 * minor_ - major_;
  }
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

PixelSet steppedFill(const Triangle& t, int32_t width, int32_t height) {
  std::pair<int64_t, int64_t> v[3] = {{t[0], t[1]}, {t[2], t[3]}, {t[4], t[5]}};
  std::stable_sort(v, v + 3, [](const auto& p, const auto& q) { return p.second < q.second; });
  PixelSet out;
  auto rows = [&](SteppedEdge& left, SteppedEdge& right, int64_t first, int64_t last) {
    for (int64_t y = first; y <= last; ++y) {
      const int64_t xa = left.row(y).first, xb = right.row(y).second;
      if (y < 0 || y >= height) continue;
      for (int64_t x = std::max<int64_t>(std::min(xa, xb), 0); x <= std::min<int64_t>(std::max(xa, xb), width - 1); ++x)
        out.insert({static_cast<int32_t>(x), static_cast<int32_t>(y)});
    }
  };
  const auto a = v[0], b = v[1], c = v[2];
  if (a.second == b.second) {
    SteppedEdge fromA(a, c), fromB(b, c);
    if (a.first < b.first) rows(fromA, fromB, a.second, c.second);
    else rows(fromB, fromA, a.second, c.second);
    return out;
  }
  SteppedEdge shortEdge(a, b), longEdge(a, c), third(b, c);
  const int64_t ax = b.first - a.first, ay = b.second - a.second, bx = c.first - a.first, by = c.second - a.second;
  const bool shortLeft = ax * by < bx * ay;
  if (b.second == c.second) {
    if (shortLeft) rows(shortEdge, longEdge, a.second, c.second);
    else rows(longEdge, shortEdge, a.second, c.second);
    return out;
  }
  if (shortLeft) {
    rows(shortEdge, longEdge, a.second, b.second - 1);
    rows(third, longEdge, b.second, c.second);
  } else {
    rows(longEdge, shortEdge, a.second, b.second - 1);
    rows(longEdge, third, b.second, c.second);
  }
  return out;
}

// Triangles reaching far beyond a 40 x 30 surface: the rows entered directly
// give the pixels of the full walk, and only the visible rows are walked.
TEST(GraphicsRasterTriangle, HugeTrianglesWalkOnlyTheVisibleRows) {
  const Triangle shapes[] = {
      {-90000, -70000, 95000, 12, 3, 80000},       // every edge long, the middle vertex beside the surface
      {-100000, 5, 100000, 17, 20, 9},             // thin and wide: x-major edges across every visible row
      {-80000, -3, 90000, 28, -50000, 40},         // flat-ish, crossing the surface diagonally
      {17, -100000, 23, 100000, 19, 29},           // tall and narrow through the middle
      {-60000, 0, 70000, 0, 11, 90000},            // flat top above the middle
      {-5, -99999, 99999, 25, -99999, 25},         // flat bottom row on the surface
  };
  TestSurface s(40, 30);
  for (const Triangle& t : shapes) {
    s.fill(0);
    RasterContext rc = s.context();
    const int64_t walked = rasterFillTriangle(&rc, t[0], t[1], t[2], t[3], t[4], t[5]);
    EXPECT_LE(walked, 30) << t[0] << "," << t[1];
    EXPECT_EQ(s.drawn(), steppedFill(t, 40, 30)) << t[0] << "," << t[1];
  }
  // The whole int range: a few rows walked, and the surface's pixels follow the exact triangle.
  const Triangle widest = {INT_MIN, INT_MIN, INT_MAX, 0, 0, INT_MAX};
  s.fill(0);
  RasterContext rc = s.context();
  EXPECT_LE(rasterFillTriangle(&rc, widest[0], widest[1], widest[2], widest[3], widest[4], widest[5]), 30);
  const PixelSet filled = s.drawn();
  for (int32_t y = 0; y < 30; ++y)
    for (int32_t x = 0; x < 40; ++x) {
      const double d = depth(widest, x, y);
      if (filled.count({x, y})) EXPECT_GE(d, -1.5) << x << "," << y;
      else EXPECT_LE(d, 1.5) << x << "," << y;
    }
  EXPECT_FALSE(filled.empty());
}

}  // namespace
}  // namespace vylo::graphics
