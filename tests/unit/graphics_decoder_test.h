// A kernel for the decoders' tests: encoded bytes go into a Java byte array,
// a builder is made over a new image (an Object[2] as in the image store's
// tests) and the decoder chosen by the first bytes runs, as the image
// natives run it; the image is read back with getRgbNative.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "native/graphics/image_decoders.h"
#include "native/graphics/pixel_transfer.h"
#include "tests/unit/graphics_image_test.h"
#include "vm/collector_roots.h"
#include "vm/mark_compact.h"
#include "vm/mark_sweep.h"
#include "vm/upcalls.h"

namespace vylo::graphics::testing {

// The choice of decoder by the first bytes.
inline int32_t decodeForTest(ImageBuilder* b, const uint8_t* data, int32_t length) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  if (length > 8 && std::memcmp(data, kPng, 8) == 0) return pngDecode(b, data, length);
  if (length > 3 && std::memcmp(data, "GIF", 3) == 0) return gifDecode(b, data, length);
  if (length > 2 && data[0] == 0 && data[1] == 0) return wbmpDecode(b, data, length);
  if (length > 4 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return jpegdecoder(b, data, length);
  Vylo_ThrowByKind(17);
}

inline std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One image of the cases made at build time (tests/graphics/make_decoder_cases.sh).
struct DecoderCase {
  std::string format;  // png, gif, wbmp, jpeg
  int32_t width = 0, height = 0;
  std::string image, reference;
};

// The least count of cases of each format the script makes from the
// fixtures: a table cut short (a tool missing, a fixture folder gone) fails
// here instead of leaving a comparison with nothing to compare.
struct DecoderCaseMinimum {
  const char* format;
  size_t count;
};
constexpr DecoderCaseMinimum kDecoderCaseMinimums[] = {{"png", 69}, {"gif", 10}, {"wbmp", 3}, {"jpeg", 15}};

// Every case of the list, after checking that each format has its cases.
inline std::vector<DecoderCase> decoderCases() {
  std::vector<DecoderCase> cases;
  std::ifstream list(std::string(VYLO_DECODER_CASES) + "/cases.txt");
  EXPECT_TRUE(list.good()) << "no cases: " << VYLO_DECODER_CASES;
  DecoderCase c;
  while (list >> c.format >> c.width >> c.height >> c.image >> c.reference) cases.push_back(c);
  EXPECT_TRUE(list.eof()) << "a line of " << VYLO_DECODER_CASES << "/cases.txt after case " << cases.size()
                          << " does not read";
  for (const DecoderCaseMinimum& m : kDecoderCaseMinimums) {
    const auto n = static_cast<size_t>(
        std::count_if(cases.begin(), cases.end(), [&](const DecoderCase& e) { return e.format == m.format; }));
    EXPECT_GE(n, m.count) << m.format << " cases in " << VYLO_DECODER_CASES << "/cases.txt";
  }
  return cases;
}

class DecoderTest : public ImageStoreTest {
 protected:
  void SetUp() override {
    ImageStoreTest::SetUp();
    // Thousands of decodes: the garbage of each is collected.
    Heap::setRunRoots([](Heap::RootVisitor, void*) {});
    CollectorRoots::recordHostStack();
    CollectorRoots::setReferenceStatics(0, 0);
    MarkSweepCollector::install();
    MarkCompactCollector::install();
    NativeCalls::pushRoot(&image_);
    NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&data_));
  }
  void TearDown() override {
    release();
    ImageStoreTest::TearDown();
  }
  uint32_t heapSize() const override { return 8u << 20; }

  struct Result {
    std::string thrown;  // "" when nothing was thrown
    int32_t status = 0;  // what the decoder returned
  };

  // Decodes bytes into a new image (image_).
  Result decode(const std::vector<uint8_t>& bytes) {
    release();
    uint32_t* top = NativeCalls::top();
    Result r;
    r.thrown = thrownName([&] {
      data_ = Vylo_NewByteArray(static_cast<int32_t>(bytes.size()));
      ASSERT_NE(data_, nullptr);
      if (!bytes.empty()) std::memcpy(arrayData<uint8_t>(data_), bytes.data(), bytes.size());
      image_ = &Heap::newArrayOrNull(2, KnownClass::ObjectArray)->header;
      ImageBuilder* b = createImageBuilder(0, allocPixelArray, dropImageAlpha, &image_);
      ASSERT_NE(b, nullptr);
      r.status = decodeForTest(b, arrayData<uint8_t>(data_), static_cast<int32_t>(bytes.size()));
      b->ops.destroy(b);
    });
    NativeCalls::restoreTop(top);
    return r;
  }

  const ImageSurface* surface() const { return imageSurface(image_); }

  // The image's pixels as getRGB gives them, row after row.
  std::vector<uint32_t> argb() {
    const ImageSurface* s = surface();
    std::vector<uint32_t> out;
    if (s == nullptr) return out;
    const int32_t n = s->width * s->height;
    ArrayObject* rgb = Vylo_NewIntArray(n);
    getRgbNative(rgb, 0, s->width, 0, 0, s->width, s->height, s, image_);
    const uint32_t* p = arrayData<uint32_t>(rgb);
    out.assign(p, p + n);
    return out;
  }

  void release() {
    if (image_ != nullptr && imageSurface(image_) != nullptr) imageReleaseMemory(imageSurface(image_));
    image_ = nullptr;
    data_ = nullptr;
  }

  ObjectHeader* image_ = nullptr;
  ArrayObject* data_ = nullptr;
};

}  // namespace vylo::graphics::testing
