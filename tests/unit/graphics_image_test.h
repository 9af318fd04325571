// A kernel for the image store's tests: an Object[2] stands in for the Java
// Image (its record array, then its alpha array), images are made the way
// the image natives make them (a rooted holder, a builder, the record array,
// allocSurface, a content step), and the reclaim requests are recorded
// instead of run.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "host/host_properties.h"
#include "native/graphics/image_builder.h"
#include "native/graphics/image_fields.h"
#include "native/graphics/image_memory.h"
#include "tests/unit/kernel_fixture.h"

namespace vylo::graphics::testing {

class ImageStoreTest : public vylo::testing::KernelTest {
 protected:
  static constexpr int kMaxImages = 32;

  void SetUp() override {
    KernelTest::SetUp();
    setImageFieldOffsets({array::kData, array::kData + 4});
    host::clearPropertiesForTests();
    reclaims().clear();
    onReclaim() = nullptr;
    resetImageMemoryForTests(&recordReclaim);
    for (ObjectHeader*& image : images_) {
      image = nullptr;
      NativeCalls::pushRoot(&image);  // the images stay put for the whole test
    }
  }
  void TearDown() override {
    for (ObjectHeader* image : images_) imageReleaseMemory(imageSurface(image));
    host::clearPropertiesForTests();
    resetImageMemoryForTests(nullptr);
    KernelTest::TearDown();
  }
  uint32_t heapSize() const override { return 2u << 20; }

  static std::vector<int32_t>& reclaims() {
    static std::vector<int32_t> modes;
    return modes;
  }
  // What a reclaim request does besides being recorded (a test may free images).
  static std::function<void(int32_t)>& onReclaim() {
    static std::function<void(int32_t)> action;
    return action;
  }
  static void recordReclaim(int32_t mode) {
    reclaims().push_back(mode);
    if (onReclaim()) onReclaim()(mode);
  }

  // The simple name of what f threw, "" when nothing.
  template <typename F>
  std::string thrownName(F&& f) {
    ObjectHeader* e = catching(std::forward<F>(f));
    if (e == nullptr) return "";
    for (auto [k, name] : {std::pair{KnownClass::IllegalArgumentException, "IllegalArgumentException"},
                           std::pair{KnownClass::ArrayIndexOutOfBoundsException, "ArrayIndexOutOfBoundsException"},
                           std::pair{KnownClass::OutOfMemoryError, "OutOfMemoryError"},
                           std::pair{KnownClass::NullPointerException, "NullPointerException"}})
      if (is(e, k)) return name;
    return "another exception";
  }

  // A new image with its 24-byte record and no surface yet.
  ObjectHeader*& newImage() {
    ObjectHeader*& slot = images_[count_++];
    slot = &Heap::newArrayOrNull(2, KnownClass::ObjectArray)->header;
    allocPixelArray(slot, sizeof(ImageSurface), kImageRecordField);
    return slot;
  }

  // An image made the natives' way: a builder over a new image, an alpha
  // array of w * h bytes when asked, allocSurface, then fill(builder). Null
  // when something was thrown (its name in *thrown).
  template <typename Fill>
  ObjectHeader* build(int32_t w, int32_t h, bool isMutable, bool alpha, Fill fill, std::string* thrown = nullptr) {
    ObjectHeader** holder = nullptr;
    const std::string name = thrownName([&] {
      holder = &newImage();
      ImageBuilder* b = createImageBuilder(isMutable, allocPixelArray, dropImageAlpha, holder);
      ASSERT_NE(b, nullptr);
      if (alpha) b->ops.allocArray(*holder, w * h, kImageAlphaField);
      ASSERT_EQ(b->ops.allocSurface(b, w, h, 0), 1);
      fill(b);
      b->ops.destroy(b);
    });
    if (thrown != nullptr) *thrown = name;
    else EXPECT_EQ(name, "");
    return name.empty() && holder != nullptr ? *holder : nullptr;
  }
  ObjectHeader* build(int32_t w, int32_t h, bool isMutable = false) {
    return build(w, h, isMutable, false, [](ImageBuilder*) {});
  }
  // An immutable image of ARGB ints, as createRGBImage makes it.
  ObjectHeader* fromArgb(int32_t w, int32_t h, const std::vector<uint32_t>& argb, bool processAlpha) {
    return build(w, h, false, processAlpha,
                 [&](ImageBuilder* b) { b->ops.writeArgb(b, argb.data(), w, h, processAlpha); });
  }

  static ArrayObject* intArray(int32_t n, uint32_t fill = 0) {
    ArrayObject* a = Heap::newArrayOrNull(n, KnownClass::IntArray);
    for (int32_t i = 0; i < n; ++i) arrayData<uint32_t>(a)[i] = fill;
    return a;
  }
  static uint16_t pixel(ObjectHeader* image, int32_t x, int32_t y) { return surfaceRow(*imageSurface(image), y)[x]; }

 private:
  ObjectHeader* images_[kMaxImages];
  int count_ = 0;
};

}  // namespace vylo::graphics::testing
