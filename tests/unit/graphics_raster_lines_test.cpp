// Pixels, spans, lines and rectangles of the rasteriser against the drawing
// rules: a reference line walker written from those rules (the full walk,
// no clipping shortcuts) and a table of exact cases.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "native/graphics/raster_pixel.h"
#include "native/graphics/raster_primitives.h"
#include "tests/unit/graphics_surface_test.h"

namespace vylo::graphics {
namespace {

using testing::PixelSet;
using testing::TestSurface;

// The whole Bresenham walk from the lower major end, skipping pixels outside
// the clip and stopping at the first one outside after a drawn pixel.
PixelSet referenceLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t cx1, int32_t cy1, int32_t cx2,
                       int32_t cy2, bool dotted) {
  PixelSet out;
  int32_t dash = 3;
  const auto inside = [&](int32_t x, int32_t y) { return x >= cx1 && x < cx2 && y >= cy1 && y < cy2; };
  const auto visit = [&](int32_t x, int32_t y) {
    if (!dotted) {
      out.insert({x, y});
      return;
    }
    if (dash >= 0) out.insert({x, y});
    dash = dash < -2 ? 3 : dash - 1;
  };
  if (x1 == x2 && y1 == y2) {
    if (inside(x1, y1)) out.insert({x1, y1});
    return out;
  }
  if (x1 == x2 || y1 == y2) {  // top to bottom, left to right
    const int32_t xa = std::min(x1, x2), xb = std::max(x1, x2), ya = std::min(y1, y2), yb = std::max(y1, y2);
    for (int32_t y = ya; y <= yb; ++y)
      for (int32_t x = xa; x <= xb; ++x)
        if (inside(x, y)) visit(x, y);
    return out;
  }
  const bool majorX = std::abs(y2 - y1) < std::abs(x2 - x1);
  int32_t a0 = majorX ? x1 : y1, b0 = majorX ? y1 : x1, a1 = majorX ? x2 : y2, b1 = majorX ? y2 : x2;
  if (a0 > a1) {
    std::swap(a0, a1);
    std::swap(b0, b1);
  }
  const int32_t len = a1 - a0, m = std::abs(b1 - b0), dir = b1 > b0 ? 1 : -1;
  int32_t error = 2 * m - len, b = b0;
  bool drawn = false;
  for (int32_t a = a0; a <= a1; ++a) {
    const int32_t x = majorX ? a : b, y = majorX ? b : a;
    if (inside(x, y)) {
      visit(x, y);
      drawn = true;
    } else if (drawn) {
      break;
    }
    if (error < 0) {
      error += 2 * m;
    } else {
      b += dir;
      error += 2 * (m - len);
    }
  }
  return out;
}

TEST(GraphicsRasterLines, LinesMatchTheFullWalkUnderEveryClip) {
  TestSurface s(40, 30);
  uint32_t seed = 12345;
  const auto next = [&](int32_t lo, int32_t hi) {
    seed = seed * 1103515245u + 12345u;
    return lo + static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(hi - lo + 1));
  };
  for (int i = 0; i < 1500; ++i) {
    const int32_t x1 = next(-30, 70), y1 = next(-30, 60), x2 = next(-30, 70), y2 = next(-30, 60);
    const int32_t cx = next(-10, 35), cy = next(-10, 25), cw = next(-5, 60), ch = next(-5, 50);
    const bool dotted = (i & 1) != 0;
    s.fill(0);
    RasterContext rc;
    initRasterContext(&rc, s.get(), cx, cy, cw, ch, 0xFFFFFFFF, dotted ? kStrokeDotted : kStrokeSolid);
    rasterLine(&rc, x1, y1, x2, y2);
    const PixelSet expected = referenceLine(x1, y1, x2, y2, std::max(cx, 0), std::max(cy, 0),
                                            std::clamp(cx + cw, 0, 40), std::clamp(cy + ch, 0, 30), dotted);
    ASSERT_EQ(s.drawn(), expected) << "line (" << x1 << "," << y1 << ")-(" << x2 << "," << y2 << ") clip " << cx
                                   << "," << cy << " " << cw << "x" << ch << (dotted ? " dotted" : "");
  }
}

TEST(GraphicsRasterLines, ExactCases) {
  struct Case {
    const char* name;
    int32_t x1, y1, x2, y2;
    int32_t clipX;  // the clip's left edge; the clip reaches the surface's right edge
    bool dotted;
    PixelSet expected;
  };
  const Case cases[] = {
      {"dotted 14 pixels", 0, 0, 13, 0, 0, true,
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {7, 0}, {8, 0}, {9, 0}, {10, 0}}},
      {"dotted, first 2 clipped", 0, 0, 13, 0, 2, true,
       {{2, 0}, {3, 0}, {4, 0}, {5, 0}, {9, 0}, {10, 0}, {11, 0}, {12, 0}}},
      {"(0,0)-(3,1)", 0, 0, 3, 1, 0, false, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {"(3,1)-(0,0)", 3, 1, 0, 0, 0, false, {{0, 0}, {1, 0}, {2, 1}, {3, 1}}},
      {"45 degrees steps along y", 0, 0, 2, 2, 0, false, {{0, 0}, {1, 1}, {2, 2}}},
      {"one point", 4, 3, 4, 3, 0, true, {{4, 3}}},
  };
  TestSurface s(16, 4);
  for (const Case& c : cases) {
    s.fill(0);
    RasterContext rc;
    initRasterContext(&rc, s.get(), c.clipX, 0, 100, 100, 0xFFFFFFFF, c.dotted ? kStrokeDotted : kStrokeSolid);
    rasterLine(&rc, c.x1, c.y1, c.x2, c.y2);
    EXPECT_EQ(s.drawn(), c.expected) << c.name;
  }
}

TEST(GraphicsRasterLines, BlendIsPerChannelOverTheOldPixel) {
  struct Case {
    uint16_t old;
    uint32_t argb;
    uint16_t expected;
  };
  const Case cases[] = {
      {0x0000, 0x80FFFFFF, 0x7BEF},  // white at 128 over black: 15, 31, 15
      {0x1234, 0x00FFFFFF, 0x1234},  // alpha 0 leaves the pixel
      {0x1234, 0xFF00FF00, 0x07E0},  // opaque stores the colour
      {0xFFFF, 0x80000000, 0x7BEF},  // black at 128 over white: the negative difference wraps, 15, 31, 15
      {0xF800, 0x400000FF, 0xB807},  // red 31 -> 23 (31 + (-31 * 64) >> 8 as unsigned), blue 0 -> 7
  };
  TestSurface s(1, 1);
  for (const Case& c : cases) {
    s.fill(c.old);
    RasterContext rc = s.context(c.argb);
    rasterBlendPixel(rc, 0, 0);
    EXPECT_EQ(s.at(0, 0), c.expected) << std::hex << c.old << " " << c.argb;
  }
}

TEST(GraphicsRasterLines, SpansCoverExactlyTheirRangeAtEveryAlignment) {
  TestSurface s(40, 1);
  for (int32_t start = 0; start < 4; ++start) {
    for (int32_t length = 1; length <= 24; ++length) {
      s.fill(0);
      RasterContext rc = s.context();
      rasterFillSpan(&rc, start + length - 1, start, 0);  // either order
      for (int32_t x = 0; x < 40; ++x)
        ASSERT_EQ(s.at(x, 0), x >= start && x < start + length ? 0xFFFF : 0) << start << "+" << length << " @" << x;
    }
  }
}

PixelSet rectPixels(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {  // inclusive
  PixelSet out;
  for (int32_t y = y1; y <= y2; ++y)
    for (int32_t x = x1; x <= x2; ++x) out.insert({x, y});
  return out;
}

PixelSet outlinePixels(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  PixelSet out = rectPixels(x1, y1, x2, y2);
  for (const auto& p : rectPixels(x1 + 1, y1 + 1, x2 - 1, y2 - 1)) out.erase(p);
  return out;
}

TEST(GraphicsRasterLines, RectanglesCoverTheirRowsAndColumns) {
  struct Case {
    const char* name;
    bool fill;
    bool dotted;
    int32_t x, y, w, h;
    PixelSet expected;
  };
  const Case cases[] = {
      {"fill w 0", true, false, 2, 2, 0, 5, {}},
      {"fill h -1", true, false, 2, 2, 5, -1, {}},
      {"fill 3x2", true, false, 2, 2, 3, 2, rectPixels(2, 2, 4, 3)},
      {"fill past the edges", true, false, -3, -3, 100, 100, rectPixels(0, 0, 19, 14)},
      {"draw w 0 h 5", false, false, 2, 2, 0, 5, rectPixels(2, 2, 2, 7)},
      {"draw w -1", false, false, 2, 2, -1, 5, {}},
      {"draw 1x1", false, true, 2, 2, 1, 1, rectPixels(2, 2, 3, 3)},
      {"draw 1x3 solid is a fill", false, false, 2, 2, 1, 3, rectPixels(2, 2, 3, 5)},
      {"draw 4x3", false, false, 2, 2, 4, 3, outlinePixels(2, 2, 6, 5)},
      // Every side starts "on": 4 on, 3 off from each corner it starts at.
      {"draw dotted 8x8", false, true, 0, 0, 8, 8,
       {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {7, 0}, {8, 0},                   // top, left to right
        {8, 1}, {8, 2}, {8, 3}, {8, 7}, {8, 8},                           // right, top to bottom
        {0, 8}, {1, 8}, {2, 8}, {3, 8}, {7, 8},                           // bottom: a span, left to right
        {0, 1}, {0, 2}, {0, 3}, {0, 7}}},                                 // left, top to bottom
  };
  TestSurface s(20, 15);
  for (const Case& c : cases) {
    s.fill(0);
    RasterContext rc = s.context(0xFFFFFFFF, c.dotted ? kStrokeDotted : kStrokeSolid);
    if (c.fill)
      rasterFillRect(&rc, c.x, c.y, c.w, c.h);
    else
      rasterDrawRect(&rc, c.x, c.y, c.w, c.h);
    EXPECT_EQ(s.drawn(), c.expected) << c.name;
  }
}

// Sizes near 2^31 under a translation: only the visible part is drawn, at once.
TEST(GraphicsRasterLines, HugeShapesDrawTheirVisiblePartQuickly) {
  TestSurface s(24, 16);
  const auto start = std::chrono::steady_clock::now();

  RasterContext rc = s.context();
  rasterFillRect(&rc, 5, 3, 0x7FFFFFFF, 0x7FFFFFFF);
  EXPECT_EQ(s.drawn(), rectPixels(5, 3, 23, 15));

  s.fill(0);
  rc = s.context();
  rasterDrawRect(&rc, 5, 3, 0x7FFFFFFF, 0x7FFFFFFF);
  PixelSet corner = rectPixels(5, 3, 23, 3);
  for (const auto& p : rectPixels(5, 3, 5, 15)) corner.insert(p);
  EXPECT_EQ(s.drawn(), corner);

  // Slope 1/2 through the origin from far outside: every pixel lies on the
  // ideal line y = x / 2 rounded either way, and the visible part is whole.
  s.fill(0);
  rc = s.context();
  rasterLine(&rc, INT32_MIN, INT32_MIN / 2, INT32_MAX - 1, (INT32_MAX - 1) / 2);
  const PixelSet pixels = s.drawn();
  EXPECT_EQ(pixels.size(), 24u);
  for (const auto& [x, y] : pixels) EXPECT_LE(std::abs(2 * y - x), 1) << x << "," << y;

  // Steep and reversed, entering through the top edge.
  s.fill(0);
  rc = s.context();
  rasterLine(&rc, 10 + 1000000000, 2000000000, 10, 0);
  EXPECT_EQ(s.drawn().size(), 16u);
  for (const auto& [x, y] : s.drawn()) EXPECT_LE(std::abs(2 * (x - 10) - y), 1) << x << "," << y;

  s.fill(0);
  rc = s.context();
  rasterLine(&rc, 7, INT32_MIN, 7, INT32_MAX);
  EXPECT_EQ(s.drawn(), rectPixels(7, 0, 7, 15));

  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "walked the invisible part";
}

}  // namespace
}  // namespace vylo::graphics
