// The image store: memory accounting against the image buffer limit, the
// builder's surfaces, rows, ARGB fills and alpha flags, and the store's
// exact cases in one table.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>

#include "native/graphics/blit_image.h"
#include "native/graphics/pixel_transfer.h"
#include "native/graphics/surface_helpers.h"
#include "tests/unit/graphics_image_test.h"
#include "vm/collector_roots.h"
#include "vm/mark_compact.h"
#include "vm/mark_sweep.h"
#include "vm/upcalls.h"
#include "tests/unit/graphics_surface_test.h"

namespace vylo::graphics {
namespace {

using testing::ImageStoreTest;
using testing::TestSurface;

std::string hex(uint32_t v) {
  char text[16];
  std::snprintf(text, sizeof text, "%x", v);
  return text;
}

std::string modes(const std::vector<int32_t>& list) {
  std::string out;
  for (int32_t m : list) out += (out.empty() ? "" : ",") + std::to_string(m);
  return out.empty() ? "none" : out;
}

TEST(GraphicsImageMemory, BufferLimitTakesANumberWithAnOptionalUnit) {
  struct Case {
    const char* value;
    bool taken;
    int32_t limit;
  };
  const Case cases[] = {
      {"2M", true, 2097152},  {"1K", true, 1024},     {"12k", true, 12288},  {"3m", true, 3145728},
      {"100", true, 100},     {"0", true, 0},         {"2047M", true, 2146435072},
      {"1X", false, 0},       {"", false, 0},         {nullptr, false, 0},   {"K", false, 0},
      {"2048M", false, 0},    {"2097152K", false, 0}, {"2147483648", false, 0}, {"99999999999999999999", false, 0},
      {"-1", false, 0},       {"1 K", false, 0},      {"1KB", false, 0},
  };
  for (const Case& c : cases) {
    int32_t limit = -7;
    EXPECT_EQ(parseImageBufferLimit(c.value, &limit), c.taken) << (c.value ? c.value : "null");
    EXPECT_EQ(limit, c.taken ? c.limit : -7) << (c.value ? c.value : "null");
  }
}

TEST_F(ImageStoreTest, LimitIsReadOnceAndAReclaimThatFreesRoomLetsTheImageBe) {
  OPL_os_setProperty(kImageBufferLimitProperty, "4K");
  ObjectHeader* first = build(32, 32);  // 2048 bytes
  OPL_os_setProperty(kImageBufferLimitProperty, "1K");  // read once: no effect
  build(32, 32);
  EXPECT_EQ(imageMemoryInUse(), 4096u);
  EXPECT_EQ(modes(reclaims()), "none");

  std::string thrown;
  build(8, 8, false, false, [](ImageBuilder*) {}, &thrown);  // 128 more bytes
  EXPECT_EQ(thrown, "OutOfMemoryError");
  EXPECT_EQ(modes(reclaims()), "0,1");
  EXPECT_EQ(imageMemoryInUse(), 4096u);  // a refused image counts nothing

  reclaims().clear();
  onReclaim() = [&](int32_t) { imageReleaseMemory(imageSurface(first)); };  // as a finalizer would
  ASSERT_NE(build(8, 8), nullptr);
  EXPECT_EQ(modes(reclaims()), "0");
  EXPECT_EQ(imageMemoryInUse(), 2048u + 128u);
  EXPECT_EQ(imageSurface(first)->bitmap, 0u);
  imageReleaseMemory(imageSurface(first));  // twice: nothing more
  EXPECT_EQ(imageMemoryInUse(), 2048u + 128u);
}

// The reclaim requests run the real collectors, the compactor included, in
// the middle of allocSurface: the builder with its palette and the new
// image's arrays come through, and the surface is the one in the record.
TEST_F(ImageStoreTest, ABuilderOutlivesTheCollectionsItsReclaimsRun) {
  Heap::setRunRoots([](Heap::RootVisitor, void*) {});
  CollectorRoots::recordHostStack();
  CollectorRoots::setReferenceStatics(0, 0);
  MarkSweepCollector::install();
  MarkCompactCollector::install();
  Heap::setVerifying(true);
  OPL_os_setProperty(kImageBufferLimitProperty, "4K");
  ObjectHeader* first = build(32, 60);  // 3840 bytes: the next 320 pass the limit
  const uint32_t collections = Heap::collections();
  onReclaim() = [&](int32_t mode) {
    Vylo_ReclaimMemory(mode);
    if (mode == 1) imageReleaseMemory(imageSurface(first));
  };
  const uint32_t palette[] = {0x0000FF, 0x00FF00};
  const uint8_t indexes[] = {1, 0, 1}, alpha[] = {9, 8, 7};
  ObjectHeader** holder = nullptr;
  EXPECT_EQ(thrownName([&] {
              // Garbage between the image and its record, which may then slide.
              holder = &newImage();
              for (int i = 0; i < 300; ++i) Heap::newArrayOrNull(64, KnownClass::IntArray);
              allocPixelArray(*holder, sizeof(ImageSurface), kImageRecordField);
              ImageBuilder* b = createImageBuilder(0, allocPixelArray, dropImageAlpha, holder);
              b->ops.setPalette(b, palette, 2);
              for (int i = 0; i < 300; ++i) Heap::newArrayOrNull(64, KnownClass::IntArray);
              ASSERT_EQ(b->ops.allocSurface(b, 3, 40, 1), 1);
              EXPECT_EQ(b->surface, imageSurface(*b->holder));
              EXPECT_EQ(b->alphaPlane, arrayData<uint8_t>(imageArray(*b->holder, kImageAlphaField)));
              b->ops.writeIndexedRow(b, 39, indexes);
              b->ops.writeRow(b, 0, nullptr, alpha, kRowIndexed);
              b->ops.destroy(b);
            }),
            "");
  Heap::setVerifying(false);
  Heap::setRunRoots(nullptr);
  EXPECT_EQ(modes(reclaims()), "0,1");
  EXPECT_GE(Heap::collections(), collections + 2);
  EXPECT_EQ(pixel(*holder, 0, 39), 0x07E0);
  EXPECT_EQ(pixel(*holder, 1, 39), 0x001F);
  EXPECT_EQ(arrayData<uint8_t>(imageArray(*holder, kImageAlphaField))[2], 7);
  EXPECT_EQ(imageMemoryInUse(), 320u);
}

TEST_F(ImageStoreTest, SidesAbove65535AreRefusedBeforeAnythingIsAllocated) {
  struct Case {
    int32_t w, h;
    const char* thrown;
    const char* reclaims;
  };
  const Case cases[] = {
      {65536, 1, "IllegalArgumentException", "none"},
      {1, 65536, "IllegalArgumentException", "none"},
      {-1, 4, "IllegalArgumentException", "none"},
      // 131072 * 32769 bytes: 2^32 + 131072, which 32 bits would take for
      // 131072 and let under the default limit of 2M.
      {65535, 32769, "OutOfMemoryError", "0,1"},
  };
  for (const Case& c : cases) {
    reclaims().clear();
    ObjectHeader** image = nullptr;
    const std::string thrown = thrownName([&] {
      image = &newImage();
      ImageBuilder* b = createImageBuilder(0, allocPixelArray, dropImageAlpha, image);
      b->ops.allocSurface(b, c.w, c.h, 1);
    });
    EXPECT_EQ(thrown, c.thrown) << c.w << "x" << c.h;
    EXPECT_EQ(modes(reclaims()), c.reclaims) << c.w << "x" << c.h;
    EXPECT_EQ(imageSurface(*image)->bitmap, 0u);
    EXPECT_EQ(imageArray(*image, kImageAlphaField), nullptr);  // the asked-for plane neither
    EXPECT_EQ(imageMemoryInUse(), 0u);
  }
}

TEST_F(ImageStoreTest, NewSurfacesAreWhiteWhenMutableAndClearedOtherwise) {
  for (bool isMutable : {true, false}) {
    ObjectHeader* image = build(5, 3, isMutable);
    const ImageSurface* s = imageSurface(image);
    EXPECT_EQ(s, reinterpret_cast<ImageSurface*>(arrayData<uint8_t>(imageArray(image, kImageRecordField))));
    EXPECT_EQ(s->reserved, 0u);
    EXPECT_NE(s->bitmap, 0u);
    EXPECT_EQ(s->stride, 12);
    EXPECT_EQ(s->flags, isMutable ? kSurfaceMutable : 0);
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(pixel(image, x, y), isMutable ? 0xFFFF : 0) << x << "," << y;
  }
  EXPECT_EQ(imageMemoryInUse(), 2u * 12 * 3);
}

TEST_F(ImageStoreTest, RowsOfRgbBytesPaletteIndexesAnd332Colours) {
  const uint32_t palette[] = {0x000000, 0xFF0000, 0x00FF00, 0x0000FF};
  const uint8_t rgb[] = {0xFF, 0x00, 0x00, 0x12, 0x34, 0x56, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x08};
  const uint8_t indexes[] = {0, 1, 2, 3};
  const uint8_t alphaRow[] = {0, 128, 255, 7};
  ObjectHeader* image = build(4, 3, false, true, [&](ImageBuilder* b) {
    b->ops.setPalette(b, palette, 4);
    b->ops.writeRow(b, 0, rgb, alphaRow, kRowRgb);
    b->ops.setTransparentColour(b, 0x00FF00, 2);  // entry 2 now draws the key colour
    b->ops.writeIndexedRow(b, 1, indexes);
    b->ops.writeRow(b, 7, rgb, alphaRow, kRowRgb);  // no such row: ignored
  });
  const ImageSurface* s = imageSurface(image);
  EXPECT_EQ(s->flags, kSurfaceTransparent | kSurfaceKeyColour);
  EXPECT_EQ(s->keyColour, 0x07E0);
  const uint16_t row0[] = {0xF800, 0x11AA, 0xFFFF, 0x0001};
  const uint16_t row1[] = {0x0000, 0xF800, 0x07E0, 0x001F};
  for (int32_t x = 0; x < 4; ++x) {
    EXPECT_EQ(pixel(image, x, 0), row0[x]) << x;
    EXPECT_EQ(pixel(image, x, 1), row1[x]) << x;
    EXPECT_EQ(arrayData<uint8_t>(imageArray(image, kImageAlphaField))[x], alphaRow[x]) << x;
  }

  // Without a palette each byte is 3-3-2, in the high bits of the channels.
  const uint8_t colours[] = {0xE0, 0x1C, 0x03, 0xFF, 0x00, 0x49};
  image = build(6, 1, false, false, [&](ImageBuilder* b) { b->ops.writeIndexedRow(b, 0, colours); });
  const uint16_t expected[] = {0xE000, 0x0700, 0x0018, 0xE718, 0x0000, 0x4208};
  for (int32_t x = 0; x < 6; ++x) EXPECT_EQ(pixel(image, x, 0), expected[x]) << x;
  EXPECT_EQ(imageSurface(image)->flags, 0);
}

// writeArgb and finishAlpha settle flags 2 and 4 alike; an opaque plane goes.
TEST_F(ImageStoreTest, AlphaValuesSettleTheTransparencyFlags) {
  struct Case {
    std::vector<uint8_t> alpha;
    uint16_t flags;
  };
  const Case cases[] = {
      {{255, 255, 255}, 0},
      {{0, 255, 0}, kSurfaceTransparent},
      {{128, 255, 255}, kSurfaceTransparent | kSurfacePartialAlpha},
      {{0, 1, 255}, kSurfaceTransparent | kSurfacePartialAlpha},
      {{254, 0, 0}, kSurfaceTransparent | kSurfacePartialAlpha},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> argb;
    for (uint8_t a : c.alpha) argb.push_back(static_cast<uint32_t>(a) << 24 | 0x123456);
    ObjectHeader* fromInts = fromArgb(3, 1, argb, true);
    ObjectHeader* fromRows = build(3, 1, false, true, [&](ImageBuilder* b) {
      b->ops.writeRow(b, 0, reinterpret_cast<const uint8_t*>("\x12\x34\x56\x12\x34\x56\x12\x34\x56"),
                      c.alpha.data(), kRowRgb);
      b->ops.finishAlpha(b);
    });
    for (ObjectHeader* image : {fromInts, fromRows}) {
      EXPECT_EQ(imageSurface(image)->flags, c.flags) << int(c.alpha[0]) << " " << int(c.alpha[1]);
      ArrayObject* plane = imageArray(image, kImageAlphaField);
      ASSERT_EQ(plane != nullptr, c.flags != 0);
      for (int32_t x = 0; plane != nullptr && x < 3; ++x) EXPECT_EQ(arrayData<uint8_t>(plane)[x], c.alpha[x]);
      EXPECT_EQ(pixel(image, 2, 0), 0x11AA);
    }
  }
  // Without processAlpha the alpha bytes are ignored and flag 2 cleared.
  EXPECT_EQ(imageSurface(fromArgb(2, 1, {0x00FFFFFF, 0x80FFFFFF}, false))->flags, 0);
}

TEST_F(ImageStoreTest, CopySurfaceTakesPixelsFlagsAndKeyColour) {
  ObjectHeader* source = fromArgb(3, 2, {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF000000, 0xFFFFFFFF, 0xFF808080},
                                  false);
  build(3, 2, false, false, [&](ImageBuilder* b) { b->ops.setTransparentColour(b, 0xFF0000, -1); });
  ObjectHeader* keyed = build(3, 2, false, false, [&](ImageBuilder* b) {
    b->ops.copySurface(b, imageSurface(source));
    b->ops.setTransparentColour(b, 0x00FF00, -1);
  });
  ObjectHeader* copy = build(3, 2, false, false, [&](ImageBuilder* b) { b->ops.copySurface(b, imageSurface(keyed)); });
  const ImageSurface* s = imageSurface(copy);
  EXPECT_EQ(s->flags, kSurfaceTransparent | kSurfaceKeyColour);
  EXPECT_EQ(s->keyColour, 0x07E0);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t x = 0; x < 3; ++x) EXPECT_EQ(pixel(copy, x, y), pixel(source, x, y));
  int32_t w = 0, h = 0;
  build(3, 2, false, false, [&](ImageBuilder* b) { b->ops.getSize(b, &w, &h); });
  EXPECT_EQ(w * 10 + h, 32);
}

TEST_F(ImageStoreTest, PixelArraysGoIntoTheirFieldsAndARefusalIsOutOfMemory) {
  ObjectHeader* image = nullptr;
  EXPECT_EQ(thrownName([&] {
              image = newImage();
              ArrayObject* alpha = allocPixelArray(image, 12, kImageAlphaField);
              EXPECT_EQ(imageArray(image, kImageAlphaField), alpha);
              EXPECT_EQ(alpha->length, 12);
              EXPECT_EQ(allocPixelArray(image, -1, kImageRecordField), nullptr);
              EXPECT_EQ(imageArray(image, kImageRecordField), nullptr);
              EXPECT_EQ(nativeDataAddress(image), 0u);
              EXPECT_EQ(nativeDataAddress(nullptr), 0u);
            }),
            "");
  EXPECT_EQ(thrownName([&] { allocPixelArray(image, 0x7FFFFFF0, kImageRecordField); }), "OutOfMemoryError");
  EXPECT_EQ(imageArray(image, kImageRecordField), nullptr);
}

// The store's exact cases, each told as a line of text.
TEST_F(ImageStoreTest, ExactCases) {
  struct Case {
    const char* name;
    std::function<std::string()> run;
    const char* expected;
  };
  // The extent of the pixels that are not black.
  const auto extent = [](const TestSurface& s) {
    int32_t x1 = 1 << 30, y1 = 1 << 30, x2 = -1, y2 = -1;
    for (const auto& [x, y] : s.drawn()) {
      x1 = std::min(x1, x), y1 = std::min(y1, y), x2 = std::max(x2, x), y2 = std::max(y2, y);
    }
    return "x " + std::to_string(x1) + ".." + std::to_string(x2) + " y " + std::to_string(y1) + ".." +
           std::to_string(y2);
  };
  const auto limited = [&](const char* limit) {
    resetImageMemoryForTests(&recordReclaim);
    reclaims().clear();
    OPL_os_setProperty(kImageBufferLimitProperty, limit);
    std::string thrown;
    build(32, 32, false, false, [](ImageBuilder*) {}, &thrown);
    return (thrown.empty() ? "made" : thrown) + ", reclaims " + modes(reclaims());
  };
  const Case cases[] = {
      {"drawRegion of 10 x 20 with ROT90 and BOTTOM|RIGHT at (100, 100)",
       [&] {
         TestSurface source(10, 20), dest(120, 120);
         source.fill(0xFFFF);
         dest.fill(0);
         RasterContext g = dest.context();
         blitImage(g, source.get(), 100, 100, kAnchorBottom | kAnchorRight, 0, 0, 10, 20, kTransRot90, true, false,
                   nullptr, nullptr);
         return extent(dest);
       },
       "x 80..99 y 90..99"},
      {"copyArea one row down",
       [&] {
         TestSurface s(1, 4);
         for (int32_t y = 0; y < 4; ++y) surfaceRow(*s.get(), y)[0] = static_cast<uint16_t>(y + 1);
         RasterContext g = s.context();
         copyAreaNative(g, 0, 0, 1, 3, 0, 1, kAnchorTop | kAnchorLeft);
         std::string out;
         for (int32_t y = 0; y < 4; ++y) out += std::to_string(s.at(0, y));
         return out;
       },
       "1123"},
      {"a 32 x 32 image under the limit \"1K\"", [&] { return limited("1K"); }, "OutOfMemoryError, reclaims 0,1"},
      {"a 32 x 32 image under the limit \"1X\"", [&] { return limited("1X"); }, "made, reclaims none"},
      {"a mutable image",
       [&] {
         ObjectHeader* image = build(4, 4, true);
         return hex(pixel(image, 0, 0)) + " " + hex(pixel(image, 3, 3)) + " flags " + hex(imageSurface(image)->flags);
       },
       "ffff ffff flags 1"},
      {"getRGB of an image with a key colour",
       [&] {
         ObjectHeader* image = build(4, 1, false, false, [](ImageBuilder* b) {
           const uint8_t rgb[] = {0, 0xFF, 0, 0xFF, 0, 0, 0, 0xFF, 0, 0, 0xFF, 8};  // the last just off the key
           b->ops.writeRow(b, 0, rgb, nullptr, kRowRgb);
           b->ops.setTransparentColour(b, 0x00FF00, -1);
         });
         ArrayObject* out = intArray(4);
         getRgbNative(out, 0, 4, 0, 0, 4, 1, imageSurface(image), image);
         std::string text;
         for (int32_t i = 0; i < 4; ++i) text += hex(arrayData<uint32_t>(out)[i]) + " ";
         return text;
       },
       "fc00 fff80000 fc00 ff00fc08 "},
      {"createRGBImage, every alpha 255, processAlpha",
       [&] {
         ObjectHeader* image = fromArgb(2, 2, {0xFF102030, 0xFF405060, 0xFF708090, 0xFFA0B0C0}, true);
         return "flags " + hex(imageSurface(image)->flags) +
                (imageArray(image, kImageAlphaField) == nullptr ? ", no alpha plane" : ", an alpha plane");
       },
       "flags 0, no alpha plane"},
      {"a region of an image with alpha 128, drawn over black",
       [&] {
         ObjectHeader* source = fromArgb(2, 1, {0x80FFFFFF, 0xFFFFFFFF}, true);
         ObjectHeader* region = build(1, 1, false, true, [&](ImageBuilder* b) {
           const ImageSurface* s = imageSurface(source);
           b->ops.copyRegion(b, s, imageAlphaPlane(s, source), 0, 0, 1, 1, kTransNone);
         });
         TestSurface dest(1, 1);
         RasterContext g = dest.context();
         const ImageSurface* s = imageSurface(region);
         drawImageNative(g, 0, 0, 0, s, imageAlphaPlane(s, region));
         ArrayObject* out = intArray(1);
         getRgbNative(out, 0, 1, 0, 0, 1, 1, s, region);
         return "drawn " + hex(dest.at(0, 0)) + ", getRGB " + hex(arrayData<uint32_t>(out)[0]);
       },
       "drawn 7bef, getRGB 80f8fcf8"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.run(), c.expected) << c.name;
}

}  // namespace
}  // namespace vylo::graphics
