// Decodes per second of the images in VYLO_DECODE_BENCH_DIR (a.png, a.gif,
// a.jpg): disabled, run by bench/decode.sh only.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/unit/graphics_decoder_test.h"

namespace vylo::graphics {
namespace {

using testing::DecoderTest;
using testing::readFile;
using Clock = std::chrono::steady_clock;

class DecoderBench : public DecoderTest {};

TEST_F(DecoderBench, DISABLED_DecodesPerSecond) {
  const char* dir = std::getenv("VYLO_DECODE_BENCH_DIR");
  ASSERT_NE(dir, nullptr);
  const char* setting = std::getenv("VYLO_DECODE_BENCH_SECONDS");
  const double seconds = setting != nullptr ? std::atof(setting) : 2.0;
  for (const char* name : {"a.png", "a.gif", "a.jpg"}) {
    const std::vector<uint8_t> bytes = readFile(std::string(dir) + "/" + name);
    ASSERT_EQ(decode(bytes).thrown, "") << name;
    long count = 0;
    const auto start = Clock::now();
    double elapsed = 0;
    do {
      ASSERT_EQ(decode(bytes).thrown, "");
      ++count;
      elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    } while (elapsed < seconds);
    std::printf("%-8s %4d x %-4d %10.1f decodes per second\n", name, surface()->width, surface()->height,
                count / elapsed);
  }
}

}  // namespace
}  // namespace vylo::graphics
