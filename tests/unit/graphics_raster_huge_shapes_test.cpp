// Ellipses past the reach of 64-bit stepping: the walk that starts near the
// visible part hands out exactly the points the stepping from the top would,
// and arcs and rounded rectangles with radii up to 2^30 draw the visible part
// of the ideal curve.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>
#include <vector>

#include "native/graphics/raster_arc_geometry.h"
#include "native/graphics/raster_ellipse_walk.h"
#include "native/graphics/raster_primitives.h"
#include "tests/unit/graphics_surface_test.h"

namespace vylo::graphics {
namespace {

using testing::PixelSet;
using testing::TestSurface;
using Point = std::tuple<int64_t, int64_t, int64_t>;  // px, py, index

TEST(GraphicsRasterHugeShapes, WalkFromAnyWindowFollowsTheSteppingFromTheTop) {
  uint32_t seed = 7;
  const auto next = [&](int64_t lo, int64_t hi) {
    seed = seed * 1103515245u + 12345u;
    const uint32_t r = (seed >> 4) ^ (seed << 9);
    return lo + static_cast<int64_t>(r % static_cast<uint32_t>(hi - lo + 1));
  };
  for (int i = 0; i < 300; ++i) {
    const int64_t limit = i % 10 == 0 ? 32767 : i % 3 == 0 ? 3000 : 200;
    const auto rx = static_cast<int32_t>(next(0, limit)), ry = static_cast<int32_t>(next(0, limit));
    std::vector<Point> all;
    rasterEllipse(rx, ry, [&](int32_t px, int32_t py) { all.emplace_back(px, py, static_cast<int64_t>(all.size())); });
    EllipseWindow w;
    w.fill = (i & 1) != 0;
    const auto [px0, py0, index0] = all[static_cast<size_t>(next(0, static_cast<int64_t>(all.size()) - 1))];
    w.x0 = px0 - next(0, 200);
    w.x1 = px0 + next(-1, 200);
    w.y0 = py0 - next(0, 200);
    w.y1 = py0 + next(-1, 200);
    if (w.fill) {
      w.breakCount = 2;
      w.breaks[0] = next(0, rx);
      w.breaks[1] = w.breaks[0] + 1;
    }
    std::vector<Point> got;
    auto plot = [&](int64_t px, int64_t py, int64_t index) { got.emplace_back(px, py, index); };
    ellipse_walk::seeking(rx, ry, w, plot);
    // Outlines get exactly the window's points; fills every point of a
    // visible row inside [x0, x1], and at least the first and last point of
    // each stretch of a row outside it and the breaks, in stepping order.
    std::vector<Point> wanted;
    const auto side = [&](int64_t px) { return px < w.x0 ? -1 : px > w.x1 ? 1 : 0; };
    for (size_t k = 0; k < all.size(); ++k) {
      const auto [px, py, index] = all[k];
      if (py < w.y0 || py > w.y1) continue;
      if (side(px) == 0) {
        wanted.push_back(all[k]);
        continue;
      }
      if (!w.fill) continue;
      const auto sameStretch = [&](size_t j) {
        return std::get<1>(all[j]) == py && side(std::get<0>(all[j])) == side(px);
      };
      const bool first = k == 0 || !sameStretch(k - 1), last = k + 1 == all.size() || !sameStretch(k + 1);
      if (first || last || px == w.breaks[0] || px == w.breaks[1]) wanted.push_back(all[k]);
    }
    const auto context = [&] {
      return ::testing::Message() << rx << "x" << ry << (w.fill ? " fill" : "") << " window " << w.x0 << ".." << w.x1
                                  << ", " << w.y0 << ".." << w.y1;
    };
    size_t at = 0;
    for (const Point& p : got) {
      while (at < all.size() && all[at] != p) ++at;
      ASSERT_LT(at, all.size()) << context() << ": a point off the stepping or out of order";
    }
    if (!w.fill) {
      ASSERT_EQ(got, wanted) << context();
    } else {
      for (const Point& p : wanted) ASSERT_NE(std::find(got.begin(), got.end(), p), got.end()) << context();
    }
  }
}

// Pixels off the ideal ellipse with centre (cx, cy) and radii (a, b), along
// the row or the column, whichever is nearer: on a flat or tall stretch far
// from the centre the distance along the ray from the centre would be huge.
double offEllipse(double x, double y, double cx, double cy, double a, double b) {
  const auto along = [](double u, double v, double cu, double cv, double ru, double rv) {
    const double t = (u - cu) / ru;
    if (std::abs(t) > 1) return 1e300;
    const double reach = rv * std::sqrt(1 - t * t);
    return std::min(std::abs(v - (cv - reach)), std::abs(v - (cv + reach)));
  };
  return std::min(along(x, y, cx, cy, a, b), along(y, x, cy, cx, b, a));
}

enum class Kind { kDrawArc, kFillArc, kDrawRoundRect, kFillRoundRect };

PixelSet drawHuge(TestSurface& s, Kind kind, int32_t x, int32_t y, int32_t w, int32_t h, int32_t start = 0,
                  int32_t extent = 360) {
  s.fill(0);
  RasterContext rc = s.context();
  switch (kind) {
    case Kind::kDrawArc:
      rasterDrawArc(&rc, x, y, w, h, start, extent);
      break;
    case Kind::kFillArc:
      rasterFillArc(&rc, x, y, w, h, start, extent);
      break;
    case Kind::kDrawRoundRect:
      rasterDrawRoundRect(&rc, x, y, w, h, w, h);
      break;
    case Kind::kFillRoundRect:
      rasterFillRoundRect(&rc, x, y, w, h, w, h);
      break;
  }
  return s.drawn();
}

TEST(GraphicsRasterHugeShapes, EllipsesOfAnySizeDrawTheirVisibleCurve) {
  struct Case {
    const char* name;
    int32_t x, y, w, h;
  };
  // Boxes whose curve crosses the 64 x 48 surface.
  const Case cases[] = {
      {"radius 50000, right side", 40 - 100000, 24 - 50000, 100000, 100000},
      {"radius 50000, top", 32 - 50000, 5, 100000, 100000},
      {"radius 10^9, right side", 40 - 2000000000, 24 - 1000000000, 2000000000, 2000000000},
      {"radius 10^9, bottom", 32 - 1000000000, 40 - 2000000000, 2000000000, 2000000000},
      {"flat, 10^9 by 20", 32 - 1000000000, 6, 2000000000, 40},
      {"tall, 20 by 10^9", 8, 24 - 1000000000, 40, 2000000000},
      {"flat, 10^9 by 20, centre 5 x 10^8 to the left", -1500000000, 6, 2000000000, 40},
      {"tall, 20 by 10^9, centre 5 x 10^8 below", 8, 500000000 - 1000000000 + 24, 40, 2000000000},
      // The point at 45 degrees of a 7 x 10^8 by 3 x 10^8 ellipse on (32, 24).
      {"7 x 10^8 by 3 x 10^8, slanted", 32 - 494974747 - 700000000, 24 + 212132034 - 300000000, 1400000000, 600000000},
  };
  TestSurface s(64, 48);
  for (const Case& c : cases) {
    for (Kind kind : {Kind::kDrawArc, Kind::kDrawRoundRect}) {
      const PixelSet outline = drawHuge(s, kind, c.x, c.y, c.w, c.h);
      EXPECT_GE(outline.size(), 20u) << c.name;
      for (const auto& [px, py] : outline)
        EXPECT_LE(offEllipse(px, py, c.x + c.w / 2.0, c.y + c.h / 2.0, c.w / 2.0, c.h / 2.0), 1.0)
            << c.name << " at " << px << "," << py;
    }
    for (Kind kind : {Kind::kFillArc, Kind::kFillRoundRect}) {
      const PixelSet filled = drawHuge(s, kind, c.x, c.y, c.w, c.h);
      const double cx = c.x + (c.w - 1) / 2.0, cy = c.y + (c.h - 1) / 2.0, a = (c.w - 1) / 2.0, b = (c.h - 1) / 2.0;
      // Inside the ideal ellipse by more than a pixel: filled; outside by more: not.
      for (int32_t py = 0; py < 48; ++py) {
        for (int32_t px = 0; px < 64; ++px) {
          const double dx = (px - cx) / a, dy = (py - cy) / b, inside = std::hypot(dx, dy) < 1;
          if (offEllipse(px, py, cx, cy, a, b) <= 1.0) continue;
          EXPECT_EQ(filled.count({px, py}) == 1, inside) << c.name << " at " << px << "," << py;
        }
      }
    }
  }
}

TEST(GraphicsRasterHugeShapes, PiesOfAHugeCircleFollowTheirRays) {
  // Centre (32, 24), radius 10^9: only the rays cross the surface.
  TestSurface s(64, 48);
  const int32_t x = 32 - 1000000000, y = 24 - 1000000000, size = 2000000001;
  for (auto [start, extent] : {std::pair{30, 90}, {200, 100}, {300, 100}, {10, 340}}) {
    const PixelSet pie = drawHuge(s, Kind::kFillArc, x, y, size, size, start, extent);
    for (int32_t py = 0; py < 48; ++py) {
      for (int32_t px = 0; px < 64; ++px) {
        const double dx = px - 32.0, dy = 24.0 - py;
        if (std::hypot(dx, dy) < 3) continue;
        double angle = std::atan2(dy, dx) * 180 / M_PI;
        if (angle < 0) angle += 360;
        const double from = std::fmod(angle - start + 360, 360);
        // A pixel within a pixel of a ray may go either way.
        const double slack = std::asin(std::min(1.0, 1.5 / std::hypot(dx, dy))) * 180 / M_PI;
        if (from > slack && from < extent - slack) {
          EXPECT_TRUE(pie.count({px, py})) << start << "+" << extent << " misses " << px << "," << py;
        } else if (from > extent + slack && from < 360 - slack) {
          EXPECT_FALSE(pie.count({px, py})) << start << "+" << extent << " strays to " << px << "," << py;
        }
      }
    }
  }
}

TEST(GraphicsRasterHugeShapes, RayEndsOfHugeBoxesLieOnTheEllipse) {
  for (int32_t angle : {1, 30, 45, 60, 89}) {
    const ArcRay ray(angle, 2000000000, 1500000000);
    const double c = std::cos(angle * M_PI / 180), s = std::sin(angle * M_PI / 180);
    EXPECT_NEAR(static_cast<double>(ray.endX()), 1e9 * c, 1e9 * 4e-5) << angle;
    EXPECT_NEAR(static_cast<double>(ray.endY()), 7.5e8 * s, 7.5e8 * 4e-5) << angle;
  }
}

TEST(GraphicsRasterHugeShapes, ShapesOffTheClipDrawNothing) {
  TestSurface s(64, 48);
  for (Kind kind : {Kind::kDrawArc, Kind::kFillArc, Kind::kDrawRoundRect, Kind::kFillRoundRect}) {
    EXPECT_TRUE(drawHuge(s, kind, 64, 0, 0x7FFFFFFF, 0x7FFFFFFF).empty());
    EXPECT_TRUE(drawHuge(s, kind, -0x7FFFFFFF, 48, 0x7FFFFFFF, 1000).empty());
    EXPECT_TRUE(drawHuge(s, kind, INT32_MIN, INT32_MIN, 0x7FFFFFFF, 0x7FFFFFFF).empty());
    // A circle that holds the whole surface inside: only the fills draw.
    const PixelSet inside = drawHuge(s, kind, 32 - 1000000, 24 - 1000000, 2000000, 2000000);
    const bool fill = kind == Kind::kFillArc || kind == Kind::kFillRoundRect;
    EXPECT_EQ(inside.size(), fill ? 64u * 48u : 0u);
  }
}

}  // namespace
}  // namespace vylo::graphics
