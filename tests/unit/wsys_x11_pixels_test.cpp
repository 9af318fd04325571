// Framebuffer pixels in the X server's formats: 565 widened into each
// channel mask, the server's byte order, row padding, and the nearest
// neighbour enlargement.
#include "platform/wsys/x11_pixels.h"

#include <gtest/gtest.h>

#include <vector>

namespace vylo::wsys {
namespace {

// Converts small 565 images and checks pixel values, row layout and the split into requests. This
// helper rebuilds one pixel from its bytes in the format's own byte order, so a single expected
// value serves both orders. It finds the row through the format's stride, which counts padding.
uint32_t readPixel(const std::vector<uint8_t>& image, const X11PixelFormat& f, int32_t width, int32_t x, int32_t y) {
  const int32_t bytes = f.bitsPerPixel / 8;
  const uint8_t* at = image.data() + y * f.stride(width) + x * bytes;
  uint32_t value = 0;
  for (int32_t i = 0; i < bytes; i++) {
    int32_t shift = 8 * (f.msbFirst ? bytes - 1 - i : i);
    value |= static_cast<uint32_t>(at[i]) << shift;
  }
  return value;
}

TEST(X11Pixels, WidensEachChannelIntoTheServersMasks) {
  X11PixelFormat rgb;  // 32 bits, 0xRRGGBB
  X11PixelFormat bgr;
  bgr.redMask = 0x0000FF;
  bgr.blueMask = 0xFF0000;
  X11PixelFormat native565;
  // These masks are those of 565 itself, so a pixel must come through unchanged.
  native565.bitsPerPixel = 16;
  native565.redMask = 0xF800;
  native565.greenMask = 0x07E0;
  native565.blueMask = 0x001F;
  // Widening repeats a channel's top bits below it: 0x8410 has red 16, green 32 and blue 16,
  // giving 16 * 8 + 4 = 0x84 and 32 * 4 + 2 = 0x82.
  struct Case {
    uint16_t p565;
    uint32_t rgb, bgr;
  } cases[] = {
      {0xF800, 0xFF0000, 0x0000FF}, {0x07E0, 0x00FF00, 0x00FF00}, {0x001F, 0x0000FF, 0xFF0000},
      {0x0841, 0x080808, 0x080808}, {0x8410, 0x848284, 0x848284}, {0xFFFF, 0xFFFFFF, 0xFFFFFF}, {0, 0, 0},
  };
  X11PixelConverter toRgb(rgb), toBgr(bgr), to565(native565);
  for (const Case& c : cases) {
    EXPECT_EQ(toRgb.pixel(c.p565), c.rgb) << std::hex << c.p565;
    EXPECT_EQ(toBgr.pixel(c.p565), c.bgr) << std::hex << c.p565;
    EXPECT_EQ(to565.pixel(c.p565), c.p565) << std::hex << c.p565;
  }
}

TEST(X11Pixels, EnlargesByRepeatingEachPixel) {
  const uint16_t src[] = {0xF800, 0x07E0, 0x9999,  // the third column is not part of the image
                          0x001F, 0xFFFF, 0x9999};
  for (bool msbFirst : {false, true}) {
    X11PixelFormat f;
    f.msbFirst = msbFirst;
    X11PixelConverter converter(f);
    std::vector<uint8_t> image;
    // Rows are 3 pixels apart in the source but only 2 are used; 2x2 at scale 3 gives 6x6.
    converter.convertScaled(src, 3, 2, 2, 3, &image);
    ASSERT_EQ(image.size(), 6u * 4u * 6u);
    for (int32_t y = 0; y < 6; y++) {
      for (int32_t x = 0; x < 6; x++) {
        // The first two 3s are the scale and the source row length: x 5, y 4 reads src[1 * 3 + 1],
        // 0xFFFF.
        EXPECT_EQ(readPixel(image, f, 6, x, y), converter.pixel(src[y / 3 * 3 + x / 3])) << x << "," << y;
      }
    }
  }
  EXPECT_EQ(X11PixelConverter(X11PixelFormat{}).pixel(0xF800), 0xFF0000u);
}

TEST(X11Pixels, PadsRowsOfThreeBytePixels) {
  X11PixelFormat f;
  f.bitsPerPixel = 24;
  f.scanlinePad = 32;
  EXPECT_EQ(f.stride(3), 12);  // 9 bytes padded to 12
  X11PixelConverter converter(f);
  const uint16_t src[] = {0x001F, 0xF800, 0x07E0};
  std::vector<uint8_t> image;
  converter.convertScaled(src, 3, 3, 1, 1, &image);
  // The low byte comes first, so blue is FF 00 00 and red 00 00 FF; the last three bytes are
  // padding.
  const std::vector<uint8_t> want = {0xFF, 0, 0, 0, 0, 0xFF, 0, 0xFF, 0, 0, 0, 0};
  EXPECT_EQ(image, want);
}

TEST(X11Pixels, SplitsImagesUnderTheRequestLimit) {
  EXPECT_EQ(x11RowsPerRequest(256 * 1024, 1920), 136);  // (262144 - 24) / 1920
  // Exactly one row fits once the 24 bytes are taken off.
  EXPECT_EQ(x11RowsPerRequest(24 + 1920, 1920), 1);
  // The 76 bytes left hold no whole row, yet the answer stays at 1.
  EXPECT_EQ(x11RowsPerRequest(100, 1920), 1);  // never none
}

}  // namespace
}  // namespace vylo::wsys
