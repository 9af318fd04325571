// Arcs and pies: whole ones equal the rounded rectangles of the same box,
// pieces joined at any angle make up the whole, and every pixel lies on the
// ideal arc or inside the ideal pie.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>

#include "native/graphics/raster_arc_geometry.h"
#include "native/graphics/raster_primitives.h"
#include "tests/unit/graphics_surface_test.h"

namespace vylo::graphics {
namespace {

using testing::PixelSet;
using testing::TestSurface;

PixelSet drawArc(TestSurface& s, bool fill, int32_t x, int32_t y, int32_t w, int32_t h, int32_t start, int32_t extent,
                 int32_t stroke = kStrokeSolid) {
  s.fill(0);
  RasterContext rc = s.context(0xFFFFFFFF, stroke);
  (fill ? rasterFillArc : rasterDrawArc)(&rc, x, y, w, h, start, extent);
  return s.drawn();
}

TEST(GraphicsRasterArc, SineTableEndsAtItsRoundedValues) {
  EXPECT_EQ(arcSine(1), 1144);
  EXPECT_EQ(arcSine(30), 32768);
  EXPECT_EQ(arcSine(89), 65526);
  for (int32_t k = 1; k <= 89; ++k) EXPECT_EQ(arcSine(k), std::lround(65536 * std::sin(k * M_PI / 180))) << k;
}

TEST(GraphicsRasterArc, WholeArcsAreTheRoundRectanglesOfTheirBox) {
  TestSurface s(48, 40), round(48, 40);
  for (auto [w, h] : {std::pair{2, 2}, {3, 3}, {10, 7}, {11, 8}, {30, 33}, {41, 36}}) {
    for (bool fill : {false, true}) {
      for (auto [start, extent] : {std::pair{0, 360}, {45, 400}, {200, 360}, {0, 0x7FFFFFFF}}) {
        const PixelSet arc = drawArc(s, fill, 3, 2, w, h, start, extent);
        round.fill(0);
        RasterContext rc = round.context();
        (fill ? rasterFillRoundRect : rasterDrawRoundRect)(&rc, 3, 2, w, h, w, h);
        EXPECT_EQ(arc, round.drawn()) << w << "x" << h << " " << start << "+" << extent << (fill ? " fill" : "");
      }
    }
  }
}

TEST(GraphicsRasterArc, PiecesJoinedAtAnyAngleMakeTheWhole) {
  TestSurface s(64, 56);
  uint32_t seed = 99;
  const auto next = [&](int32_t lo, int32_t hi) {
    seed = seed * 1103515245u + 12345u;
    return lo + static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(hi - lo + 1));
  };
  for (int i = 0; i < 400; ++i) {
    const bool fill = (i & 1) != 0;
    const int32_t w = next(2, 60), h = next(2, 52);
    // Angles on a quadrant boundary are left to the reviewed sheets: a top or
    // side point of an odd-sized ellipse belongs to the quadrant whose state
    // the boundary decides, so pieces ending there may leave it to neither.
    const int32_t start = next(-400, 400);
    const int32_t a = next(1, 300), b = next(1, 359 - a);
    if ((start % 90) == 0 || ((start + a) % 90) == 0 || ((start + a + b) % 90) == 0) continue;
    PixelSet joined = drawArc(s, fill, 1, 2, w, h, start, a);
    for (const auto& p : drawArc(s, fill, 1, 2, w, h, start + a, b)) joined.insert(p);
    const PixelSet whole = drawArc(s, fill, 1, 2, w, h, start, a + b);
    ASSERT_EQ(joined, whole) << (fill ? "fill " : "draw ") << w << "x" << h << " from " << start << " by " << a
                             << " then " << b;
  }
}

// The angle of (px, py) on the ellipse's parameter circle, 0..360,
// counter-clockwise with y growing downwards.
double parameterAngle(double px, double py, double cx, double cy, double rx, double ry) {
  const double a = std::atan2(-(py - cy) / ry, (px - cx) / rx) * 180 / M_PI;
  return a < 0 ? a + 360 : a;
}

// Degrees from the arc [start, start + extent], 0 inside it.
double outsideBy(double angle, double start, double extent) {
  const double from = std::fmod(angle - start + 720, 360);
  if (from <= extent) return 0;
  return std::min(from - extent, 360 - from);
}

TEST(GraphicsRasterArc, PixelsLieOnTheArcOrInsideThePie) {
  TestSurface s(90, 90);
  const int32_t x = 4, y = 6, w = 80, h = 70;
  for (int32_t start = 0; start < 360; start += 15) {
    for (int32_t extent : {1, 30, 90, 135, 200, 359}) {
      const PixelSet outline = drawArc(s, false, x, y, w, h, start, extent);
      EXPECT_FALSE(outline.empty());
      for (const auto& [px, py] : outline) {
        const double angle = parameterAngle(px, py, x + w / 2.0, y + h / 2.0, w / 2.0, h / 2.0);
        EXPECT_LE(outsideBy(angle, start, extent), 3.0) << start << "+" << extent << " at " << px << "," << py;
      }
      const PixelSet pie = drawArc(s, true, x, y, w, h, start, extent);
      size_t strayed = 0;
      for (const auto& [px, py] : pie) {
        const double cx = x + (w - 1) / 2.0, cy = y + (h - 1) / 2.0;
        const double dx = (px - cx) / ((w - 1) / 2.0), dy = (py - cy) / ((h - 1) / 2.0);
        EXPECT_LE(std::hypot(dx, dy), 1.03) << px << "," << py;
        // Near the centre a pixel spans many degrees.
        const double distance = std::hypot(px - cx, py - cy);
        if (distance < 2) continue;
        const double slack = 3.0 + 60.0 / distance;
        const double off = outsideBy(parameterAngle(px, py, cx, cy, (w - 1) / 2.0, (h - 1) / 2.0), start, extent);
        if (off > slack) ++strayed;
      }
      EXPECT_EQ(strayed, 0u) << start << "+" << extent;
      const double area = M_PI * (w - 1) * (h - 1) / 4 * extent / 360;
      EXPECT_NEAR(static_cast<double>(pie.size()), area, 0.08 * area + 60) << start << "+" << extent;
    }
  }
}

TEST(GraphicsRasterArc, ThinBoxesAndEmptyExtents) {
  TestSurface s(16, 16);
  EXPECT_EQ(drawArc(s, false, 2, 3, 1, 5, 10, 20), (PixelSet{{2, 3}, {2, 4}, {2, 5}, {3, 6}, {3, 7}, {3, 8}}));
  EXPECT_EQ(drawArc(s, false, 2, 3, 0, 0, 10, 0), (PixelSet{{2, 3}}));
  EXPECT_EQ(drawArc(s, false, 2, 3, -1, 5, 10, 20), PixelSet{});
  EXPECT_EQ(drawArc(s, false, 2, 3, 9, 9, 45, 0), PixelSet{});
  EXPECT_EQ(drawArc(s, true, 2, 3, 1, 1, 0, 90), (PixelSet{{2, 3}}));
  EXPECT_EQ(drawArc(s, true, 2, 3, 1, 4, 0, 90), PixelSet{});
  EXPECT_EQ(drawArc(s, true, 2, 3, 9, 9, 0, 0), PixelSet{});
}

TEST(GraphicsRasterArc, DottedOutlinesKeepToTheSolidOnes) {
  TestSurface s(60, 60);
  for (auto [start, extent] : {std::pair{0, 360}, {30, 200}, {300, 120}}) {
    const PixelSet solid = drawArc(s, false, 2, 2, 50, 44, start, extent);
    const PixelSet dotted = drawArc(s, false, 2, 2, 50, 44, start, extent, kStrokeDotted);
    for (const auto& p : dotted) EXPECT_TRUE(solid.count(p)) << p.first << "," << p.second;
    EXPECT_GT(dotted.size(), solid.size() * 4 / 7 - 10);
    EXPECT_LT(dotted.size(), solid.size() * 5 / 7 + 10);
  }
}

}  // namespace
}  // namespace vylo::graphics
