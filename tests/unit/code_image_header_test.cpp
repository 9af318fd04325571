// A saved code image's header: another build's image, another caller's, or a
// damaged one is refused with its own code.
#include "compiler/codestore/code_image_header.h"

#include <gtest/gtest.h>

#include <vector>

namespace vylo {
namespace {

using image_header::Check;

TEST(CodeImageHeader, RefusesEachDamageWithItsCode) {
  const image_header::BuildWords build{0x12345678, 0x00400100};
  std::vector<uint8_t> image(100, 0);
  image_header::write(image.data(), build, 0, 60);
  const uint8_t expectedBytes[] = {0xCA, 0xFE, 0xB0, 0x0B, 0x12, 0x34, 0x56, 0x78, 0x00, 0x40, 0x01, 0x00, 0, 0,
                                   0,    0,    0x64, 0,    0,    0,    0,    0,    0x20, 0,    0,    0,    0,  60};
  ASSERT_EQ(std::vector<uint8_t>(image.begin(), image.begin() + 28),
            std::vector<uint8_t>(expectedBytes, expectedBytes + 28));
  struct Case {
    const char* what;
    size_t at;        // byte flipped (SIZE_MAX: none)
    size_t length;    // of the file
    uint32_t expected;
    image_header::BuildWords running;
    Check check;
  } cases[] = {
      {"intact", SIZE_MAX, 100, 0, build, Check::Ok},
      {"magic", 3, 100, 0, build, Check::BadMagic},
      {"first build word", 5, 100, 0, build, Check::OtherBuild},
      {"second build word", 11, 100, 0, build, Check::OtherBuild},
      {"another running build", SIZE_MAX, 100, 0, {0x12345678, 0x00400104}, Check::OtherBuild},
      {"expected word", 15, 100, 0, build, Check::OtherExpected},
      {"another caller", SIZE_MAX, 100, 7, build, Check::OtherExpected},
      {"unchecked word at 16", 16, 100, 0, build, Check::Ok},
      {"trailer offset past the file", 24, 100, 0, build, Check::Damaged},
      {"trailer without its end word", SIZE_MAX, 63, 0, build, Check::Damaged},
      {"no whole header", SIZE_MAX, 27, 0, build, Check::Damaged},
      {"empty file", SIZE_MAX, 0, 0, build, Check::Damaged},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> file = image;
    if (c.at != SIZE_MAX) file[c.at] ^= 0x41;
    uint32_t trailer = 0;
    EXPECT_EQ(image_header::read(file.data(), c.length, c.running, c.expected, &trailer), c.check) << c.what;
    if (c.check == Check::Ok) {
      EXPECT_EQ(trailer, 60u) << c.what;
    }
  }
  std::vector<uint8_t> early(image.begin(), image.end());
  image_header::write(early.data(), build, 0, 20);
  uint32_t trailer = 0;
  EXPECT_EQ(image_header::read(early.data(), early.size(), build, 0, &trailer), Check::Damaged)
      << "a trailer inside the header";
}

}  // namespace
}  // namespace vylo
