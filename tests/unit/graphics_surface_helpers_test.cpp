// Colour conversions of the drawing layer and the DIB sections behind image
// surfaces.
#include <gtest/gtest.h>

#include "native/graphics/surface_helpers.h"
#include "tests/unit/graphics_surface_test.h"

namespace vylo::graphics {
namespace {

TEST(GraphicsSurfaceHelpers, ColourConversionsKeepTheHighBitsOnly) {
  struct Case {
    uint32_t rgb;
    uint16_t pixel;
    uint32_t back;  // low bits of each component are 0
  };
  const Case cases[] = {
      {0x000000, 0x0000, 0x000000}, {0xFFFFFF, 0xFFFF, 0xF8FCF8}, {0xFF0000, 0xF800, 0xF80000},
      {0x00FF00, 0x07E0, 0x00FC00}, {0x0000FF, 0x001F, 0x0000F8}, {0x123456, 0x11AA, 0x103450},
      {0xFF808080, 0x8410, 0x808080},  // the top byte is ignored
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OPL_gfx_rgbTo565(c.rgb), c.pixel) << std::hex << c.rgb;
    EXPECT_EQ(OPL_gfx_565ToRgb(c.pixel), c.back) << std::hex << c.pixel;
  }
}

TEST(GraphicsSurfaceHelpers, CreateDibFillsHandlePixelsAndPaddedStride) {
  for (int32_t width : {1, 2, 3, 240}) {
    ImageSurface s{};
    s.width = static_cast<uint16_t>(width);
    s.height = 5;
    OPL_gfx_createDib(&s);
    ASSERT_NE(s.bitmap, 0u);
    ASSERT_NE(s.pixels, 0u);
    EXPECT_EQ(s.stride, (width * 2 + 3) & ~3);
    // Rows are top-down, the last pixel writable, and new pixels are black.
    EXPECT_EQ(surfaceRow(s, 4)[width - 1], 0);
    surfaceRow(s, 4)[width - 1] = 0x1234;
    EXPECT_EQ(surfaceRow(s, 4)[width - 1], 0x1234);
    OPL_gfx_destroyDib(&s);
    EXPECT_EQ(s.bitmap, 0u);
    OPL_gfx_destroyDib(&s);  // twice is harmless
  }
}

TEST(GraphicsSurfaceHelpers, CreateDibOfAnEmptySurfaceLeavesTheHandleZero) {
  ImageSurface s{};
  s.width = 0;
  s.height = 4;
  s.bitmap = 77;
  OPL_gfx_createDib(&s);
  EXPECT_EQ(s.bitmap, 0u);
}

}  // namespace
}  // namespace vylo::graphics
