// The drawing rules' own worked cases, each with the exact pixels (and their
// values) it must leave on a black surface.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "native/graphics/raster_pixel.h"
#include "native/graphics/raster_primitives.h"
#include "tests/unit/graphics_surface_test.h"

namespace vylo::graphics {
namespace {

using Pixels = std::map<std::pair<int32_t, int32_t>, uint16_t>;

Pixels white(std::initializer_list<std::pair<int32_t, int32_t>> points) {
  Pixels out;
  for (const auto& p : points) out[p] = 0xFFFF;
  return out;
}

Pixels row(int32_t y, std::initializer_list<int32_t> xs) {
  Pixels out;
  for (int32_t x : xs) out[{x, y}] = 0xFFFF;
  return out;
}

// A 5 x 5 disc: rows 0 and 4 span x 1..3, rows 1 to 3 the whole width.
Pixels disc5() {
  Pixels out;
  for (int32_t y = 0; y < 5; ++y)
    for (int32_t x = (y == 0 || y == 4) ? 1 : 0; x <= ((y == 0 || y == 4) ? 3 : 4); ++x) out[{x, y}] = 0xFFFF;
  return out;
}

TEST(GraphicsRasterExactCases, EachLeavesExactlyItsPixels) {
  struct Case {
    const char* name;
    int32_t stroke;
    uint32_t argb;
    int32_t clipX;  // the clip runs from here to the surface's right edge
    std::function<void(RasterContext*)> draw;
    Pixels expected;
  };
  const Case cases[] = {
      {"dotted line of 14 pixels: 0-3 and 7-10", kStrokeDotted, 0xFFFFFFFF, 0,
       [](RasterContext* rc) { rasterLine(rc, 0, 0, 13, 0); }, row(0, {0, 1, 2, 3, 7, 8, 9, 10})},
      {"the same with its first 2 pixels clipped: the pattern starts at the first visible one", kStrokeDotted,
       0xFFFFFFFF, 2, [](RasterContext* rc) { rasterLine(rc, 0, 0, 13, 0); }, row(0, {2, 3, 4, 5, 9, 10, 11, 12})},
      {"line (0,0)-(3,1)", kStrokeSolid, 0xFFFFFFFF, 0, [](RasterContext* rc) { rasterLine(rc, 0, 0, 3, 1); },
       white({{0, 0}, {1, 0}, {2, 1}, {3, 1}})},
      {"line (3,1)-(0,0)", kStrokeSolid, 0xFFFFFFFF, 0, [](RasterContext* rc) { rasterLine(rc, 3, 1, 0, 0); },
       white({{0, 0}, {1, 0}, {2, 1}, {3, 1}})},
      {"fillRect with w 0", kStrokeSolid, 0xFFFFFFFF, 0, [](RasterContext* rc) { rasterFillRect(rc, 1, 1, 0, 5); },
       {}},
      {"drawRect with w 0 and h 5: a 6-pixel column", kStrokeSolid, 0xFFFFFFFF, 0,
       [](RasterContext* rc) { rasterDrawRect(rc, 2, 0, 0, 5); },
       white({{2, 0}, {2, 1}, {2, 2}, {2, 3}, {2, 4}, {2, 5}})},
      {"white at alpha 128 over black: 15, 31, 15", kStrokeSolid, 0x80FFFFFF, 0,
       [](RasterContext* rc) { rasterBlendPixel(*rc, 4, 3); }, {{{4, 3}, 0x7BEF}}},
      {"fillArc from 0 over 360: the whole ellipse", kStrokeSolid, 0xFFFFFFFF, 0,
       [](RasterContext* rc) { rasterFillArc(rc, 0, 0, 5, 5, 0, 360); }, disc5()},
      {"fillArc over 400: the whole ellipse", kStrokeSolid, 0xFFFFFFFF, 0,
       [](RasterContext* rc) { rasterFillArc(rc, 0, 0, 5, 5, 0, 400); }, disc5()},
      {"drawArc from 45 over 0: nothing", kStrokeSolid, 0xFFFFFFFF, 0,
       [](RasterContext* rc) { rasterDrawArc(rc, 0, 0, 8, 8, 45, 0); }, {}},
      {"triangle with two equal vertices: the lines 1-2 and 2-3", kStrokeSolid, 0xFFFFFFFF, 0,
       [](RasterContext* rc) { rasterFillTriangle(rc, 1, 1, 1, 1, 4, 4); }, white({{1, 1}, {2, 2}, {3, 3}, {4, 4}})},
  };
  testing::TestSurface s(16, 8);
  for (const Case& c : cases) {
    s.fill(0);
    RasterContext rc;
    initRasterContext(&rc, s.get(), c.clipX, 0, 100, 100, c.argb, c.stroke);
    c.draw(&rc);
    Pixels got;
    for (const auto& p : s.drawn()) got[p] = s.at(p.first, p.second);
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

}  // namespace
}  // namespace vylo::graphics
