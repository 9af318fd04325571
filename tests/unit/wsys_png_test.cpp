// Screen shots: PNG encoding of 5-6-5 pixels, and the GDI pattern painted
// on the screen equal pixel for pixel to the golden PNG drawn by ImageMagick.
#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>
#include <iterator>

#include "platform/wsys/framebuffer.h"
#include "platform/wsys/png_writer.h"
#include "tests/unit/host_home.h"
#include "tests/unit/wsys_gdi_pattern.h"
#include "tests/unit/wsys_png_reader.h"

namespace vylo::wsys {
namespace {

std::vector<uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(WsysPng, EncodesFiveSixFiveAsRgbWidenedByTheHighBits) {
  // 3 x 2 pixels in rows 4 apart; the fourth of each row is not in the image.
  const uint16_t pixels[] = {0x0000, 0xFFFF, 0x8410, 0x1234, 0xF800, 0x07E0, 0x001F, 0x1234};
  const testing::DecodedPNG png = testing::decodePNG(encodePNG565(pixels, 3, 2, 4));
  ASSERT_EQ(png.error, "");
  EXPECT_EQ(png.width, 3);
  EXPECT_EQ(png.height, 2);
  EXPECT_EQ(png.rgb, (std::vector<uint8_t>{0, 0, 0, 255, 255, 255, 132, 130, 132,  //
                                           255, 0, 0, 0, 255, 0, 0, 0, 255}));
  EXPECT_EQ(encodePNG565(pixels, 3, 2, 4), encodePNG565(pixels, 3, 2, 4));
}

TEST(WsysPng, ScreenShotOfTheGdiPatternEqualsTheGoldenImage) {
  testing::paintGdiPattern();
  vylo::testing::ScratchHome home;
  const std::string shot = home.path() + "/shot.png";
  ASSERT_TRUE(wsys_saveScreenPNG(shot.c_str()));
  const testing::DecodedPNG got = testing::decodePNG(fileBytes(shot));
  const testing::DecodedPNG golden = testing::decodePNG(fileBytes(VYLO_WSYS_FIXTURES "/gdi_pattern.png"));
  ASSERT_EQ(got.error, "");
  ASSERT_EQ(golden.error, "");
  ASSERT_EQ(got.width, golden.width);
  ASSERT_EQ(got.height, golden.height);
  for (size_t i = 0; i < got.rgb.size(); i += 3) {
    const size_t pixel = i / 3;
    ASSERT_TRUE(std::equal(&got.rgb[i], &got.rgb[i] + 3, &golden.rgb[i]))
        << "first difference at x=" << pixel % got.width << " y=" << pixel / got.width;
  }
}

TEST(WsysPng, UnwritableShotFailsWithErrno) {
  errno = 0;
  EXPECT_FALSE(wsys_saveScreenPNG("/nonexistent-dir/shot.png"));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(wsys_saveScreenPNG(""));
}

}  // namespace
}  // namespace vylo::wsys
