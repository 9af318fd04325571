// Damaged images: Go's invalid PNGs, every image cut short, and seeded byte
// flips end in IllegalArgumentException or OutOfMemoryError, or in an image,
// never in a crash or a hang. VYLO_DECODER_FLIPS sets the flips per format:
// 500 here, a campaign by hand with many more (README).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <string>

#include "tests/unit/graphics_decoder_test.h"
#include "vm/host_text.h"

namespace vylo::graphics {
namespace {

using testing::DecoderTest;
using testing::readFile;

const std::string kFixtures = VYLO_IMAGE_FIXTURES;

struct Sample {
  const char* format;
  std::vector<std::string> files;
};

const std::vector<Sample>& samples() {
  static const std::vector<Sample> list = {
      {"png",
       {"pngsuite/basn0g01.png", "pngsuite/basn2c16.png", "pngsuite/basn3p08-trns.png", "pngsuite/basn6a08.png",
        "pngsuite/basn3p04-31i.png"}},
      {"gif", {"go/video-001.gif", "go/video-001.interlaced.gif", "go/triangle-001.gif"}},
      {"wbmp", {std::string(VYLO_DECODER_CASES) + "/made/rose.wbmp", std::string(VYLO_DECODER_CASES) + "/made/width9.wbmp"}},
      {"jpeg", {"go/video-001.jpeg", "go/video-001.progressive.jpeg", "go/video-005.gray.jpeg"}},
  };
  return list;
}

std::string path(const std::string& file) { return file[0] == '/' ? file : kFixtures + "/" + file; }

bool refusal(const std::string& thrown) { return thrown == "IllegalArgumentException" || thrown == "OutOfMemoryError"; }

class DecoderCorruptionTest : public DecoderTest {};

TEST_F(DecoderCorruptionTest, GosInvalidPngsAreRefused) {
  for (const char* name : {"invalid-crc32.png", "invalid-noend.png", "invalid-palette.png", "invalid-trunc.png",
                           "invalid-zlib.png"})
    EXPECT_EQ(decode(readFile(kFixtures + "/go/" + name)).thrown, "IllegalArgumentException") << name;
}

// A PNG rebuilt from its chunks, each CRC computed afresh: the chunk named
// `drop` left out, and a chunk `extra` (empty) put in front of IEND.
std::vector<uint8_t> rebuiltPng(const std::vector<uint8_t>& file, const char* drop, const char* extra) {
  std::vector<uint8_t> out(file.begin(), file.begin() + 8);
  auto append = [&out](const uint8_t* typeAndData, uint32_t length) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(length >> shift));
    out.insert(out.end(), typeAndData, typeAndData + 4 + length);
    const uint32_t crc = Vylo_crc32(0, typeAndData, 4 + length);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(crc >> shift));
  };
  for (size_t pos = 8; pos + 12 <= file.size();) {
    const uint32_t length = static_cast<uint32_t>(file[pos] << 24 | file[pos + 1] << 16 | file[pos + 2] << 8 | file[pos + 3]);
    const uint8_t* type = file.data() + pos + 4;
    if (std::memcmp(type, "IEND", 4) == 0 && extra != nullptr) append(reinterpret_cast<const uint8_t*>(extra), 0);
    if (drop == nullptr || std::memcmp(type, drop, 4) != 0) append(type, length);
    pos += length + 12;
  }
  return out;
}

TEST_F(DecoderCorruptionTest, PngsWithoutImageDataOrWithAnUnknownCriticalChunkAreRefused) {
  const std::vector<uint8_t> file = readFile(kFixtures + "/pngsuite/basn0g01.png");
  ASSERT_EQ(decode(rebuiltPng(file, nullptr, nullptr)).thrown, "");
  EXPECT_EQ(decode(rebuiltPng(file, "IDAT", nullptr)).thrown, "IllegalArgumentException");
  EXPECT_EQ(decode(rebuiltPng(file, nullptr, "ZZZZ")).thrown, "IllegalArgumentException");
  EXPECT_EQ(decode(rebuiltPng(file, nullptr, "zzZZ")).thrown, "");  // an unknown ancillary chunk is skipped
}

// libjpeg's warnings about damaged data stay with the decoder.
TEST_F(DecoderCorruptionTest, DamagedJpegsPrintNothing) {
  std::vector<uint8_t> file = readFile(kFixtures + "/go/video-001.jpeg");
  ASSERT_GT(file.size(), 2000u);
  std::vector<uint8_t> cut(file.begin(), file.begin() + static_cast<long>(file.size() / 2));  // premature end
  std::vector<uint8_t> junk = file;
  for (size_t i = file.size() / 2; i < file.size() / 2 + 40; ++i) junk[i] = 0xFF;  // corrupt data, stray markers
  ::testing::internal::CaptureStderr();
  const std::string cutThrown = decode(cut).thrown, junkThrown = decode(junk).thrown;
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_TRUE(cutThrown.empty() || refusal(cutThrown)) << cutThrown;
  EXPECT_TRUE(junkThrown.empty() || refusal(junkThrown)) << junkThrown;
}

TEST_F(DecoderCorruptionTest, DecodesAndRefusalsSurviveACollectionAtEveryAllocation) {
  std::vector<uint8_t> refused = readFile(kFixtures + "/pngsuite/basn6a08.png");
  refused.resize(refused.size() - 12);  // no IEND, and after the image data a chunk whose CRC is wrong
  const uint8_t text[] = {0, 0, 0, 1, 't', 'E', 'X', 't', 'x', 0, 0, 0, 0};
  refused.insert(refused.end(), text, text + sizeof text);
  const std::vector<std::string> names = {"pngsuite/basn3p08-trns.png",
                                          std::string(VYLO_DECODER_CASES) + "/made/rgba16-png.png",
                                          "go/video-001.interlaced.gif", "go/video-001.q50.420.jpeg"};
  for (const std::string& name : names) {
    const std::vector<uint8_t> file = readFile(path(name));
    ASSERT_EQ(decode(file).thrown, "") << name;
    const std::vector<uint32_t> calm = argb();
    const uint32_t collections = Heap::collections();
    Heap::setVerifying(true);
    Heap::setStressInterval(1);
    EXPECT_EQ(decode(file).thrown, "") << name;
    EXPECT_GE(Heap::collections(), collections + 4) << name;  // data, image, builder and record at least
    EXPECT_EQ(decode(refused).thrown, "IllegalArgumentException");
    EXPECT_EQ(decode(file).thrown, "") << name;
    Heap::setStressInterval(0);
    Heap::setVerifying(false);
    EXPECT_EQ(argb(), calm) << name;
  }
}

TEST_F(DecoderCorruptionTest, ImagesCutShortAreRefusedOrDecodeWhatTheyHold) {
  // Every image of the cases, cut at every length up to 200 bytes and at ten
  // later points. PNG needs its IEND and WBMP all its rows; a GIF or JPEG may
  // hold a whole image before its end.
  for (const testing::DecoderCase& c : testing::decoderCases()) {
    const std::string& format = c.format;
    const std::string& file = c.image;
    const std::vector<uint8_t> whole = readFile(file);
    ASSERT_FALSE(whole.empty()) << file;
    std::vector<size_t> cuts;
    for (size_t n = 0; n <= 200 && n < whole.size(); ++n) cuts.push_back(n);
    if (whole.size() > 211)
      for (size_t i = 1; i <= 10; ++i) cuts.push_back(200 + (whole.size() - 200) * i / 11);
    const bool mustFail = format == "png" || format == "wbmp";
    for (size_t n : cuts) {
      const Result r = decode(std::vector<uint8_t>(whole.begin(), whole.begin() + static_cast<long>(n)));
      if (mustFail) EXPECT_TRUE(refusal(r.thrown)) << file << " cut at " << n << ": " << r.thrown;
      else EXPECT_TRUE(r.thrown.empty() || refusal(r.thrown)) << file << " cut at " << n << ": " << r.thrown;
    }
  }
}

TEST_F(DecoderCorruptionTest, SeededByteFlipsAreRefusedOrDecoded) {
  const char* setting = std::getenv("VYLO_DECODER_FLIPS");
  const int flips = setting != nullptr ? std::atoi(setting) : 500;
  std::mt19937 random(20261215);
  for (const Sample& sample : samples()) {
    std::vector<std::vector<uint8_t>> files;
    for (const std::string& file : sample.files) files.push_back(readFile(path(file)));
    int refused = 0;
    for (int i = 0; i < flips; ++i) {
      std::vector<uint8_t> bytes = files[random() % files.size()];
      const size_t at = random() % bytes.size();
      bytes[at] ^= static_cast<uint8_t>(1 + random() % 255);
      const Result r = decode(bytes);
      ASSERT_TRUE(r.thrown.empty() || refusal(r.thrown)) << sample.format << " flip " << i << ": " << r.thrown;
      refused += !r.thrown.empty();
    }
    std::printf("%s: %d of %d flipped files refused\n", sample.format, refused, flips);
  }
}

}  // namespace
}  // namespace vylo::graphics
