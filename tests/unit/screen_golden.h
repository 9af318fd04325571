// Golden shots of the screen for the window-system and form tests: the top
// left of the framebuffer, encoded as the runtime writes PNGs, compared
// pixel by pixel with a reviewed PNG. VYLO_SHOT_DIR keeps each shot under
// its golden's name, for review.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "platform/wsys/framebuffer.h"
#include "platform/wsys/png_writer.h"
#include "tests/unit/wsys_png_reader.h"

namespace vylo::testing {

inline std::vector<uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// The screen's top left width x height equals directory/name.
inline void expectScreenAreaEqualsGolden(const std::string& directory, const std::string& name, int32_t width,
                                         int32_t height) {
  std::vector<uint8_t> png;
  {
    wsys::Framebuffer& fb = wsys::Framebuffer::screen();
    std::lock_guard<std::mutex> held(fb.lock());
    ASSERT_GE(fb.width(), width);
    png = wsys::encodePNG565(fb.pixels(), width, height, fb.width());
  }
  if (const char* keep = std::getenv("VYLO_SHOT_DIR")) {
    std::ofstream(std::string(keep) + "/" + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  }
  const wsys::testing::DecodedPNG got = wsys::testing::decodePNG(png);
  const wsys::testing::DecodedPNG golden = wsys::testing::decodePNG(fileBytes(directory + "/" + name));
  ASSERT_EQ(golden.error, "") << name;
  ASSERT_EQ(got.width, golden.width) << name;
  ASSERT_EQ(got.height, golden.height) << name;
  for (size_t i = 0; i < got.rgb.size(); i += 3) {
    const size_t pixel = i / 3;
    ASSERT_TRUE(std::equal(&got.rgb[i], &got.rgb[i] + 3, &golden.rgb[i]))
        << name << ": first difference at x=" << pixel % got.width << " y=" << pixel / got.width;
  }
}

}  // namespace vylo::testing
