// Blits against a model that builds every transform the way its name says
// (mirror about the vertical centre, then turn clockwise), drawRGB, getRGB
// and copyArea against plain per-pixel copies, and the ranges whose sums
// leave 32 bits.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "native/graphics/blit_image.h"
#include "native/graphics/pixel_transfer.h"
#include "native/graphics/raster_pixel.h"
#include "native/graphics/surface_helpers.h"
#include "tests/unit/graphics_image_test.h"
#include "tests/unit/graphics_surface_test.h"

namespace vylo::graphics {
namespace {

using testing::ImageStoreTest;
using testing::TestSurface;

struct Texel {
  uint16_t pixel;
  uint8_t alpha;
};
using Grid = std::vector<std::vector<Texel>>;  // [row][column]

Grid mirrored(Grid g) {
  for (auto& row : g) std::reverse(row.begin(), row.end());
  return g;
}

Grid turnedClockwise(const Grid& g) {
  const size_t rows = g.size(), cols = g[0].size();
  Grid out(cols, std::vector<Texel>(rows));
  for (size_t r = 0; r < cols; ++r)
    for (size_t c = 0; c < rows; ++c) out[r][c] = g[rows - 1 - c][r];
  return out;
}

// Sprite's transforms by their names: NONE, MIRROR_ROT180, MIRROR, ROT180,
// MIRROR_ROT270, ROT90, ROT270, MIRROR_ROT90.
Grid transformed(const Grid& g, int32_t transform) {
  const struct {
    bool mirror;
    int turns;
  } names[8] = {{false, 0}, {true, 2}, {true, 0}, {false, 2}, {true, 3}, {false, 1}, {false, 3}, {true, 1}};
  Grid out = names[transform].mirror ? mirrored(g) : g;
  for (int i = 0; i < names[transform].turns; ++i) out = turnedClockwise(out);
  return out;
}

enum class Mode { kOpaque, kAlphaPlane, kPartialAlpha, kKeyColour, kCopyAlpha };

TEST(GraphicsBlit, EveryTransformModeAnchorAndClipMatchesTheModel) {
  constexpr int32_t kW = 9, kH = 7, kXs = 2, kYs = 1, kRw = 5, kRh = 3;  // a 5 x 3 region: no symmetry
  constexpr uint16_t kKey = 0xF81F, kBackground = 0x1234;
  const uint8_t alphas[] = {0, 255, 128, 255, 7};
  TestSurface source(kW, kH);
  std::vector<uint8_t> plane(kW * kH);
  for (int32_t y = 0; y < kH; ++y)
    for (int32_t x = 0; x < kW; ++x) {
      surfaceRow(*source.get(), y)[x] = (x * y) % 3 == 1 ? kKey : static_cast<uint16_t>(0x0841 * (x + 9 * y + 1));
      plane[y * kW + x] = alphas[(3 * x + 5 * y) % 5];
    }
  Grid region(kRh, std::vector<Texel>(kRw));
  for (int32_t r = 0; r < kRh; ++r)
    for (int32_t c = 0; c < kRw; ++c)
      region[r][c] = {source.at(kXs + c, kYs + r), plane[(kYs + r) * kW + kXs + c]};

  struct Clip {
    int32_t x, y, w, h;
  };
  const Clip clips[] = {{0, 0, 16, 16}, {5, 7, 4, 3}, {8, 9, -3, -2}, {INT_MIN / 2, -5, INT_MAX, INT_MAX}};
  const int32_t anchors[] = {0, kAnchorRight | kAnchorBottom, kAnchorHCenter | kAnchorVCenter,
                             kAnchorHCenter | kAnchorBottom};
  const Mode modes[] = {Mode::kOpaque, Mode::kAlphaPlane, Mode::kPartialAlpha, Mode::kKeyColour, Mode::kCopyAlpha};
  const uint16_t flags[] = {0, kSurfaceTransparent, kSurfaceTransparent | kSurfacePartialAlpha,
                            kSurfaceTransparent | kSurfaceKeyColour, kSurfaceTransparent};
  TestSurface dest(16, 16);
  for (int32_t t = 0; t < 8; ++t) {
    const Grid model = transformed(region, t);
    const auto H = static_cast<int32_t>(model.size()), W = static_cast<int32_t>(model[0].size());
    for (int m = 0; m < 5; ++m) {
      source.get()->flags = flags[m];
      source.get()->keyColour = kKey;
      for (int32_t anchor : anchors) {
        for (const Clip& clip : clips) {
          dest.fill(kBackground);
          std::vector<uint8_t> destPlane(16 * 16, 0x55);
          RasterContext g;
          initRasterContext(&g, dest.get(), clip.x, clip.y, clip.w, clip.h, 0xFFFFFFFF, kStrokeSolid);
          blitImage(g, source.get(), 7, 8, anchor, kXs, kYs, kRw, kRh, t, modes[m] != Mode::kCopyAlpha,
                    modes[m] == Mode::kCopyAlpha, plane.data(), destPlane.data());

          int32_t x0 = 7, y0 = 8;
          if (anchor & kAnchorHCenter) x0 -= W / 2;
          if (anchor & kAnchorRight) x0 -= W;
          if (anchor & kAnchorVCenter) y0 -= H / 2;
          if (anchor & kAnchorBottom) y0 -= H;
          for (int32_t y = 0; y < 16; ++y) {
            for (int32_t x = 0; x < 16; ++x) {
              uint16_t expected = kBackground;
              uint8_t expectedAlpha = 0x55;
              const bool inClip = x >= g.clipX1 && x < g.clipX2 && y >= g.clipY1 && y < g.clipY2;
              if (inClip && x >= x0 && x < x0 + W && y >= y0 && y < y0 + H) {
                const Texel s = model[y - y0][x - x0];
                switch (modes[m]) {
                  case Mode::kOpaque: expected = s.pixel; break;
                  case Mode::kAlphaPlane: expected = s.alpha != 0 ? s.pixel : kBackground; break;
                  case Mode::kPartialAlpha:
                    expected = s.alpha == 0     ? kBackground
                               : s.alpha == 255 ? s.pixel
                                                : blend565(kBackground, s.pixel, s.alpha);
                    break;
                  case Mode::kKeyColour: expected = s.pixel != kKey ? s.pixel : kBackground; break;
                  case Mode::kCopyAlpha: expected = s.pixel, expectedAlpha = s.alpha; break;
                }
              }
              ASSERT_EQ(dest.at(x, y), expected) << "transform " << t << " mode " << m << " anchor " << anchor
                                                 << " clip " << clip.x << "," << clip.y << " at " << x << "," << y;
              ASSERT_EQ(destPlane[y * 16 + x], expectedAlpha) << "transform " << t << " at " << x << "," << y;
            }
          }
        }
      }
    }
  }
}

TEST(GraphicsBlit, AnImageDrawnIntoItselfReadsEveryRowBeforeWritingIt) {
  for (int32_t to : {1, -1}) {
    TestSurface s(1, 6);
    for (int32_t y = 0; y < 6; ++y) surfaceRow(*s.get(), y)[0] = static_cast<uint16_t>(y + 1);
    RasterContext g = s.context();
    blitImage(g, s.get(), 0, to, 0, 0, to > 0 ? 0 : 1, 1, 5, kTransNone, false, false, nullptr, nullptr);
    std::string column;
    for (int32_t y = 0; y < 6; ++y) column += std::to_string(s.at(0, y));
    EXPECT_EQ(column, to > 0 ? "112345" : "345656");
  }
}

TEST_F(ImageStoreTest, DrawRgbStoresOrBlendsTheVisibleRowsOfTheArray) {
  // 3 x 2 ints in rows of 4, read bottom row first through a negative scanlength.
  ArrayObject* rgb = intArray(8);
  const uint32_t values[8] = {0xFFFF0000, 0x80FFFFFF, 0x00FFFFFF, 0, 0x4000FF00, 0xFF0000FF, 0x12345678, 0};
  for (int32_t i = 0; i < 8; ++i) arrayData<uint32_t>(rgb)[i] = values[i];
  for (int32_t processAlpha : {0, 1}) {
    TestSurface s(6, 4);
    s.fill(0);
    RasterContext g;
    initRasterContext(&g, s.get(), 0, 0, 3, 4, 0xFFFFFFFF, kStrokeSolid);  // cuts the third column
    EXPECT_EQ(thrownName([&] { drawRgbNative(g, rgb, 4, -4, 1, 1, 3, 2, processAlpha); }), "");
    for (int32_t y = 0; y < 4; ++y) {
      for (int32_t x = 0; x < 6; ++x) {
        uint16_t expected = 0;
        if (x >= 1 && x < 3 && y >= 1 && y < 3) {
          const uint32_t argb = values[4 - 4 * (y - 1) + (x - 1)], alpha = argb >> 24;
          expected = OPL_gfx_rgbTo565(argb);
          if (processAlpha && alpha < 255) expected = blend565(0, expected, alpha);
        }
        EXPECT_EQ(s.at(x, y), expected) << processAlpha << " at " << x << "," << y;
      }
    }
  }
}

TEST_F(ImageStoreTest, GetRgbFillsRowsAtTheirScanlengthWithThePlanesAlpha) {
  ObjectHeader* image = fromArgb(3, 2, {0x00FF0000, 0x80FFFFFF, 0xFF0000FF, 0xFF123456, 0x01000000, 0xFFFFFFFF}, true);
  ArrayObject* out = intArray(10, 0xDEADBEEF);
  EXPECT_EQ(thrownName([&] { getRgbNative(out, 6, -5, 1, 0, 2, 2, imageSurface(image), image); }), "");
  const uint32_t expected[10] = {0xDEADBEEF, 0x01000000, 0xFFF8FCF8, 0xDEADBEEF, 0xDEADBEEF,
                                 0xDEADBEEF, 0x80F8FCF8, 0xFF0000F8, 0xDEADBEEF, 0xDEADBEEF};
  for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(arrayData<uint32_t>(out)[i], expected[i]) << i;
}

TEST(GraphicsBlit, CopyAreaMatchesACopyFromASnapshotInEveryDirection) {
  struct Case {
    int32_t xs, ys, w, h, xd, yd, anchor;
  };
  const Case cases[] = {
      {0, 0, 6, 5, 2, 1, 0},  {2, 1, 6, 5, 0, 0, 0},  {1, 2, 5, 4, 3, 0, 0},  {3, 0, 5, 4, 1, 2, 0},
      {0, 0, 10, 8, 0, 1, 0}, {0, 1, 10, 7, 0, 0, 0}, {0, 0, 10, 8, 1, 0, 0}, {1, 0, 9, 8, 0, 0, 0},
      {2, 2, 4, 4, 6, 6, kAnchorRight | kAnchorBottom}, {2, 2, 5, 3, 5, 5, kAnchorHCenter | kAnchorVCenter},
      {0, 0, 10, 8, -3, -2, 0},  // mostly outside
  };
  TestSurface s(10, 8);
  for (const Case& c : cases) {
    for (int32_t y = 0; y < 8; ++y)
      for (int32_t x = 0; x < 10; ++x) surfaceRow(*s.get(), y)[x] = static_cast<uint16_t>(100 * y + x);
    std::vector<uint16_t> before(80);
    for (int32_t i = 0; i < 80; ++i) before[i] = s.at(i % 10, i / 10);
    RasterContext g;
    initRasterContext(&g, s.get(), 1, 0, 8, 7, 0xFFFFFFFF, kStrokeSolid);
    copyAreaNative(g, c.xs, c.ys, c.w, c.h, c.xd, c.yd, c.anchor);
    int32_t x0 = c.xd, y0 = c.yd;
    if (c.anchor & kAnchorHCenter) x0 -= c.w >> 1;
    if (c.anchor & kAnchorRight) x0 -= c.w;
    if (c.anchor & kAnchorVCenter) y0 -= c.h >> 1;
    if (c.anchor & kAnchorBottom) y0 -= c.h;
    for (int32_t y = 0; y < 8; ++y) {
      for (int32_t x = 0; x < 10; ++x) {
        uint16_t expected = before[y * 10 + x];
        if (x >= 1 && x < 9 && y < 7 && x >= x0 && x < x0 + c.w && y >= y0 && y < y0 + c.h)
          expected = before[(c.ys + y - y0) * 10 + c.xs + x - x0];
        ASSERT_EQ(s.at(x, y), expected) << c.xs << "," << c.ys << " -> " << c.xd << "," << c.yd << " at " << x << ","
                                        << y;
      }
    }
  }
}

// Ranges whose sums pass 2^31: each is refused with the stated exception, or
// draws only what is visible and returns at once.
TEST_F(ImageStoreTest, RangesThatOverflow32Bits) {
  TestSurface source(8, 8), dest(16, 16);
  source.fill(0xFFFF);
  ArrayObject* ints = intArray(16, 0xFFFFFFFF);
  const auto blit = [&](RasterContext g, int32_t x, int32_t y, int32_t anchor, int32_t xs, int32_t ys, int32_t w,
                        int32_t h) {
    return [=, &source]() { blitImage(g, source.get(), x, y, anchor, xs, ys, w, h, kTransNone, true, false, nullptr, nullptr); };
  };
  RasterContext whole = dest.context(), huge, inverted;
  initRasterContext(&huge, dest.get(), INT_MIN, INT_MIN, INT_MAX, INT_MAX, 0xFFFFFFFF, kStrokeSolid);
  initRasterContext(&inverted, dest.get(), 12, 12, -8, -8, 0xFFFFFFFF, kStrokeSolid);
  RasterContext wide;  // from -2^30, reaching past the surface
  initRasterContext(&wide, dest.get(), INT_MIN / 2, INT_MIN / 2, INT_MAX, INT_MAX, 0xFFFFFFFF, kStrokeSolid);
  struct Case {
    const char* name;
    std::function<void()> run;
    const char* expected;  // the exception, or the pixels drawn
  };
  const Case cases[] = {
      {"blit xs 1, w 2^31 - 1", blit(whole, 0, 0, 0, 1, 0, INT_MAX, 1), "IllegalArgumentException"},
      {"blit ys 1, h 2^31 - 1", blit(whole, 0, 0, 0, 0, 1, 1, INT_MAX), "IllegalArgumentException"},
      {"blit near 2^31", blit(whole, INT_MAX - 3, INT_MAX - 3, 0, 0, 0, 8, 8), "nothing"},
      {"blit RIGHT from -2^31 + 4", blit(whole, INT_MIN + 4, 0, kAnchorRight, 0, 0, 8, 8), "nothing"},
      {"blit BOTTOM|RIGHT at 4", blit(whole, 4, 4, kAnchorRight | kAnchorBottom, 0, 0, 8, 8), "x 0..3 y 0..3"},
      {"blit under a clip from -2^31", blit(huge, 0, 0, 0, 0, 0, 8, 8), "nothing"},
      {"blit under an inverted clip", blit(inverted, 0, 0, 0, 0, 0, 8, 8), "nothing"},
      {"blit under a clip wider than the surface", blit(wide, 12, -4, 0, 0, 0, 8, 8), "x 12..15 y 0..3"},
      {"drawRGB offset 1, w 2^31 - 1", [&] { drawRgbNative(whole, ints, 1, 16, 0, 0, INT_MAX, 1, 0); },
       "ArrayIndexOutOfBoundsException"},
      {"drawRGB scanlength 2^30, h 3", [&] { drawRgbNative(whole, ints, 0, 1 << 30, 0, 0, 1, 3, 0); },
       "ArrayIndexOutOfBoundsException"},
      {"drawRGB scanlength -2^31, h 3", [&] { drawRgbNative(whole, ints, 0, INT_MIN, 0, 0, 1, 3, 0); },
       "ArrayIndexOutOfBoundsException"},
      {"drawRGB w -1", [&] { drawRgbNative(whole, ints, 0, 4, 0, 0, -1, 3, 0); }, "ArrayIndexOutOfBoundsException"},
      {"drawRGB at 2^31 - 2", [&] { drawRgbNative(whole, ints, 0, 4, INT_MAX - 1, 0, 4, 4, 0); }, "nothing"},
      {"drawRGB under a clip wider than the surface", [&] { drawRgbNative(wide, ints, 0, 4, -2, 14, 4, 4, 0); },
       "x 0..1 y 14..15"},
      {"getRGB x 1, w 2^31 - 1", [&] { getRgbNative(ints, 0, INT_MAX, 1, 0, INT_MAX, 1, source.get(), nullptr); },
       "IllegalArgumentException"},
      {"getRGB scanlength -2^31, h 3", [&] { getRgbNative(ints, 0, INT_MIN, 0, 0, 1, 3, source.get(), nullptr); },
       "ArrayIndexOutOfBoundsException"},
      {"getRGB scanlength 2^31 - 1, h 2", [&] { getRgbNative(ints, 0, INT_MAX, 0, 0, 1, 2, source.get(), nullptr); },
       "ArrayIndexOutOfBoundsException"},
      {"getRGB offset 2^31 - 1", [&] { getRgbNative(ints, INT_MAX, 1, 0, 0, 1, 1, source.get(), nullptr); },
       "ArrayIndexOutOfBoundsException"},
      {"copyArea xs 1, w 2^31 - 1", [&] { copyAreaNative(whole, 1, 0, INT_MAX, 1, 0, 0, 0); },
       "IllegalArgumentException"},
      {"copyArea RIGHT|BOTTOM to (2, 3)", [&] { copyAreaNative(whole, 8, 8, 4, 4, 2, 3, kAnchorRight | kAnchorBottom); },
       "x 0..1 y 0..2"},
      {"copyArea w -5", [&] { copyAreaNative(whole, 8, 8, -5, 3, 0, 0, 0); }, "nothing"},
      {"copyArea h -1", [&] { copyAreaNative(whole, 0, 0, 3, -1, 4, 4, 0); }, "nothing"},
      {"copyArea to 2^31 - 2", [&] { copyAreaNative(whole, 0, 0, 8, 8, INT_MAX - 1, 0, 0); }, "nothing"},
      {"copyArea RIGHT from -2^31 + 1", [&] { copyAreaNative(whole, 0, 0, 8, 8, INT_MIN + 1, 0, kAnchorRight); },
       "nothing"},
  };
  // Every pixel of the destination differs from its neighbours and from 0xFFFF.
  const auto pattern = [](int32_t x, int32_t y) { return static_cast<uint16_t>(16 * y + x + 1); };
  for (const Case& c : cases) {
    for (int32_t y = 0; y < 16; ++y)
      for (int32_t x = 0; x < 16; ++x) surfaceRow(*dest.get(), y)[x] = pattern(x, y);
    std::string result = thrownName(c.run);
    if (result.empty()) {
      int32_t x1 = 99, y1 = 99, x2 = -1, y2 = -1;
      for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
          if (dest.at(x, y) != pattern(x, y))
            x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
      if (x2 < 0) {
        result = "nothing";
      } else {
        result = "x " + std::to_string(x1) + ".." + std::to_string(x2) + " y " + std::to_string(y1) + ".." +
                 std::to_string(y2);
      }
    }
    EXPECT_EQ(result, c.expected) << c.name;
  }
}

}  // namespace
}  // namespace vylo::graphics
