// The decoders against independent decoders: every image of the cases made
// at build time (PngSuite, Go's image test data, ImageMagick's, netpbm's and
// cjpeg's files) decodes to the pixels ImageMagick or djpeg give, reduced to
// RGB565 and alpha.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "native/graphics/surface_helpers.h"
#include "tests/unit/graphics_decoder_test.h"

namespace vylo::graphics {
namespace {

using testing::DecoderTest;
using testing::readFile;

class DecoderOracleTest : public DecoderTest {
 protected:
  // Decodes every case of the format and compares it with its reference
  // (16-bit big-endian RGBA; each sample's high byte is the 8-bit value).
  void matchesReference(const std::string& format) {
    for (const testing::DecoderCase& c : testing::decoderCases()) {
      if (c.format != format) continue;
      const std::string& image = c.image;
      const std::string& reference = c.reference;
      const int32_t w = c.width, h = c.height;
      SCOPED_TRACE(image);
      const Result r = decode(readFile(image));
      ASSERT_EQ(r.thrown, "");
      EXPECT_EQ(r.status, 1);
      const ImageSurface* s = surface();
      ASSERT_NE(s, nullptr);
      ASSERT_EQ(s->width, w);
      ASSERT_EQ(s->height, h);
      const std::vector<uint32_t> got = argb();
      const std::vector<uint8_t> ref = readFile(reference);
      ASSERT_EQ(ref.size(), static_cast<size_t>(w) * h * 8);
      int32_t wrong = 0;
      std::string first;
      for (int32_t i = 0; i < w * h; ++i) {
        const uint8_t* p = &ref[static_cast<size_t>(i) * 8];
        const uint32_t rgb = static_cast<uint32_t>(p[0]) << 16 | p[2] << 8 | p[4], alpha = p[6];
        const uint16_t rgb565 = OPL_gfx_rgbTo565(rgb);
        const uint32_t want = alpha << 24 | OPL_gfx_565ToRgb(rgb565);
        // A transparent pixel's colour is not compared.
        bool same = alpha == 0 ? got[i] >> 24 == 0 : got[i] == want;
        // A key colour stands for every pixel of its RGB565 (grey and
        // truecolour tRNS): such a pixel reads transparent.
        if (!same && (s->flags & 8) != 0 && alpha == 255 && got[i] >> 24 == 0 && rgb565 == s->keyColour) same = true;
        if (!same && wrong++ == 0) {
          char text[96];
          std::snprintf(text, sizeof text, "(%d, %d): %08x, expected %08x", i % w, i / w, got[i], want);
          first = text;
        }
      }
      EXPECT_EQ(wrong, 0) << first;
    }
  }
};

TEST_F(DecoderOracleTest, PngMatchesImageMagick) { matchesReference("png"); }
TEST_F(DecoderOracleTest, GifMatchesImageMagick) { matchesReference("gif"); }
TEST_F(DecoderOracleTest, WbmpMatchesImageMagick) { matchesReference("wbmp"); }
TEST_F(DecoderOracleTest, JpegMatchesDjpeg) { matchesReference("jpeg"); }

}  // namespace
}  // namespace vylo::graphics
