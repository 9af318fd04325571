// Ellipse stepping and rounded rectangles: square corners agree with the plain
// rectangles, round ones lie on the ideal ellipse within a pixel and fill
// their exact box.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <map>

#include "native/graphics/raster_ellipse.h"
#include "native/graphics/raster_primitives.h"
#include "tests/unit/graphics_surface_test.h"

namespace vylo::graphics {
namespace {

using testing::PixelSet;
using testing::TestSurface;

// Distance of (x, y) from the ellipse with centre (cx, cy) and radii (a, b),
// measured along the ray from the centre, in pixels.
double offEllipse(double x, double y, double cx, double cy, double a, double b) {
  const double dx = x - cx, dy = y - cy, r = std::hypot(dx, dy);
  if (r == 0) return std::min(a, b);
  const double k = 1 / std::sqrt(dx * dx / (a * a) + dy * dy / (b * b));  // scale to the curve
  return std::abs(r - k * r);
}

TEST(GraphicsRasterRoundRect, EllipseSteppingRunsFromTopToRightOnTheCurve) {
  for (auto [rx, ry] : {std::pair{1, 1}, {5, 3}, {3, 5}, {40, 40}, {2500, 1800}}) {
    int32_t lastX = -1, lastY = ry + 1, count = 0;
    rasterEllipse(rx, ry, [&](int32_t px, int32_t py) {
      if (count == 0) {
        EXPECT_TRUE(px == 0 && py == ry);
      }
      EXPECT_TRUE(px >= lastX && py <= lastY && px - lastX <= 1 && lastY - py <= 1 + (count == 0 ? 1 : 0));
      EXPECT_LE(offEllipse(px, py, 0, 0, rx, ry), 1.0) << rx << "x" << ry << " at " << px << "," << py;
      lastX = px;
      lastY = py;
      ++count;
    });
    EXPECT_EQ(lastX, rx);
    EXPECT_EQ(lastY, 0);
  }
}

TEST(GraphicsRasterRoundRect, SquareCornersDrawThePlainRectangles) {
  TestSurface round(24, 20), plain(24, 20);
  for (auto [w, h] : {std::pair{2, 2}, {6, 4}, {7, 5}, {12, 9}}) {
    for (bool fill : {false, true}) {
      round.fill(0);
      plain.fill(0);
      RasterContext a = round.context(), b = plain.context();
      if (fill) {
        rasterFillRoundRect(&a, 3, 4, w, h, 0, 0);
        rasterFillRect(&b, 3, 4, w, h);
      } else {
        rasterDrawRoundRect(&a, 3, 4, w, h, -5, 0);
        rasterDrawRect(&b, 3, 4, w, h);
      }
      EXPECT_EQ(round.drawn(), plain.drawn()) << w << "x" << h << (fill ? " fill" : " draw");
    }
  }
}

struct Box {
  int32_t x1 = INT32_MAX, y1 = INT32_MAX, x2 = INT32_MIN, y2 = INT32_MIN;
};

Box boxOf(const PixelSet& pixels) {
  Box b;
  for (const auto& [x, y] : pixels) {
    b.x1 = std::min(b.x1, x);
    b.y1 = std::min(b.y1, y);
    b.x2 = std::max(b.x2, x);
    b.y2 = std::max(b.y2, y);
  }
  return b;
}

TEST(GraphicsRasterRoundRect, RoundShapesCoverTheirBoxAndFollowTheEllipse) {
  struct Case {
    int32_t w, h, arcW, arcH;
  };
  const Case cases[] = {{20, 20, 20, 20}, {21, 13, 21, 13}, {30, 16, 10, 6}, {9, 25, 8, 40}, {2, 2, 2, 2}, {3, 3, 3, 3}};
  TestSurface s(40, 36);
  for (const Case& c : cases) {
    const int32_t x = 4, y = 5;
    s.fill(0);
    RasterContext rc = s.context();
    rasterDrawRoundRect(&rc, x, y, c.w, c.h, c.arcW, c.arcH);
    const PixelSet outline = s.drawn();
    Box box = boxOf(outline);
    EXPECT_TRUE(box.x1 == x && box.y1 == y && box.x2 == x + c.w && box.y2 == y + c.h) << c.w << "x" << c.h;
    if (c.arcW >= c.w && c.arcH >= c.h && c.w > 3) {  // a whole ellipse
      for (const auto& [px, py] : outline)
        EXPECT_LE(offEllipse(px, py, x + c.w / 2.0, y + c.h / 2.0, c.w / 2.0, c.h / 2.0), 1.0) << px << "," << py;
    }

    s.fill(0);
    rc = s.context();
    rasterFillRoundRect(&rc, x, y, c.w, c.h, c.arcW, c.arcH);
    const PixelSet filled = s.drawn();
    box = boxOf(filled);
    EXPECT_TRUE(box.x1 == x && box.y1 == y && box.x2 == x + c.w - 1 && box.y2 == y + c.h - 1)
        << "fill " << c.w << "x" << c.h << ": " << box.x1 << "," << box.y1 << ".." << box.x2 << "," << box.y2;
    // Rows are whole spans, symmetric left to right.
    std::map<int32_t, std::pair<int32_t, int32_t>> rows;
    for (const auto& [px, py] : filled) {
      auto it = rows.try_emplace(py, px, px).first;
      it->second.first = std::min(it->second.first, px);
      it->second.second = std::max(it->second.second, px);
    }
    size_t count = 0;
    for (const auto& [row, span] : rows) {
      count += static_cast<size_t>(span.second - span.first + 1);
      EXPECT_EQ(span.first - x, x + c.w - 1 - span.second) << "row " << row << " of " << c.w << "x" << c.h;
    }
    EXPECT_EQ(count, filled.size());
  }
}

TEST(GraphicsRasterRoundRect, DottedCornersAlternateTheTwoCounters) {
  TestSurface s(40, 40);
  RasterContext rc = s.context(0xFFFFFFFF, kStrokeDotted);
  rasterDrawRoundRect(&rc, 2, 2, 30, 30, 30, 30);
  const PixelSet dotted = s.drawn();
  s.fill(0);
  rc = s.context();
  rasterDrawRoundRect(&rc, 2, 2, 30, 30, 30, 30);
  const PixelSet solid = s.drawn();
  for (const auto& p : dotted) EXPECT_TRUE(solid.count(p)) << p.first << "," << p.second;
  EXPECT_LT(dotted.size(), solid.size() * 5 / 7 + 8);
  EXPECT_GT(dotted.size(), solid.size() * 4 / 7 - 8);
  // The top point belongs to quadrant 0 (second counter, starting at 0: on)
  // and the upper left quadrant (first counter, starting at 3: on).
  EXPECT_TRUE(dotted.count({17, 2}));
}

TEST(GraphicsRasterRoundRect, LargeOrOffClipShapesStayQuick) {
  TestSurface s(50, 50);
  const auto start = std::chrono::steady_clock::now();
  RasterContext rc = s.context();
  rasterDrawRoundRect(&rc, 100000, 100000, 0x7FFFFFF0, 0x7FFFFFF0, 0x7FFFFFF0, 0x7FFFFFF0);
  rasterFillRoundRect(&rc, -0x7FFFFFF0, 100, 1000, 0x7FFFFFF0, 1000, 0x7FFFFFF0);
  EXPECT_TRUE(s.drawn().empty());
  // A circle of radius 3000 whose products pass 32 bits: the visible arc stays on it.
  rasterDrawRoundRect(&rc, -6000 + 20, -3000 + 20, 6000, 6000, 6000, 6000);
  const PixelSet arc = s.drawn();
  EXPECT_FALSE(arc.empty());
  for (const auto& [x, y] : arc) EXPECT_LE(offEllipse(x, y, -2980, 20, 3000, 3000), 1.0) << x << "," << y;
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
}

}  // namespace
}  // namespace vylo::graphics
