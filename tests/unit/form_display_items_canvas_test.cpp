// A canvas region flushed while the ticker shows: the strip stays above it,
// the region's rows go 19 pixels lower, and a region shorter than the strip
// still shows. The form window runs headless on its UI thread; this thread
// plays the VM.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "host/host_clock.h"
#include "native/form/native_form.h"
#include "native/graphics/image_fields.h"
#include "native/ui/main_window.h"
#include "platform/wsys/framebuffer.h"
#include "platform/wsys/gdi.h"
#include "platform/wsys/message.h"
#include "tests/unit/wsys_dib_helpers.h"
#include "layout/object_layout.h"

namespace {

using namespace vylo::wsys;
using vylo::ObjectHeader;
using vylo::StringObject;

constexpr uint16_t kRed = 0xF800;

// A Java String laid out as the kernel's: its chars in a char[] it points into.
class FakeString {
 public:
  explicit FakeString(const std::u16string& text) : array_(16 + text.size() * 2 + 4, 0) {
    std::copy(text.begin(), text.end(), reinterpret_cast<char16_t*>(array_.data() + 16));
    s_.value = reinterpret_cast<vylo::ArrayObject*>(array_.data());
    s_.offset = 16;
    s_.count = static_cast<int32_t>(text.size());
  }
  ObjectHeader* obj() { return &s_.header; }

 private:
  std::vector<uint8_t> array_;
  StringObject s_{};
};

// An Image whose record field (at byte 8) holds an ImageSurface record.
class FakeImage {
 public:
  FakeImage(HBITMAP bitmap, int32_t width, int32_t height) : record_(vylo::array::kData + 24, 0) {
    vylo::graphics::setImageFieldOffsets({8, 12});
    auto* array = reinterpret_cast<vylo::ArrayObject*>(record_.data());
    array->length = 24;
    auto* surface = vylo::arrayData<vylo::graphics::ImageSurface>(array);
    surface->bitmap = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(bitmap));
    surface->width = static_cast<uint16_t>(width);
    surface->height = static_cast<uint16_t>(height);
    object_[2] = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(array));
  }
  ObjectHeader* obj() { return reinterpret_cast<ObjectHeader*>(object_); }

 private:
  std::vector<uint8_t> record_;
  uint32_t object_[4] = {0, 0, 0, 0};
};

bool waitUntil(const std::function<bool()>& done) {
  for (int i = 0; i < 500; i++) {
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

uint32_t fakeTick = 7000000;
uint32_t readFakeTick() { return fakeTick; }
int64_t fixedSystemTime() { return 1700000000000; }

TEST(CanvasWithTicker, ShortRegionShowsBelowTheStrip) {
  setenv("VYLO_HEADLESS", "1", 1);
  unsetenv("VYLO_INPUT_SCRIPT");
  setenv("VYLO_SCREEN", "240x320", 1);
  const vylo::host::HostClock::Sources sources = {readFakeTick, fixedSystemTime};
  vylo::host::useClockSourcesForTests(&sources);
  OPL_ui_startUIThread();
  ASSERT_NE(g_formWnd, nullptr);
  FakeString text(u"News");
  NativeForm_setTicker(text.obj());
  ASSERT_TRUE(waitUntil([] { return wsysQueuesIdle(); }));

  uint16_t* pixels = nullptr;
  HBITMAP canvas = vylo::wsys::testing::makeDib16(240, 60, &pixels);
  std::fill(pixels, pixels + 240 * 60, kRed);
  FakeImage image(canvas, 240, 60);
  POINT origin{0, 0};
  ClientToScreen(g_formWnd, &origin);
  Framebuffer& fb = Framebuffer::screen();
  auto at = [&](int32_t x, int32_t y) { return fb.pixels()[(origin.y + y) * fb.width() + origin.x + x]; };
  ASSERT_NE(at(10, 19 + 5), kRed);

  NativeForm_flushRegion(image.obj(), 0, 0, 240, 10);  // 10 rows, fewer than the strip
  for (int32_t y = 19; y < 29; ++y) EXPECT_EQ(at(10, y), kRed) << "row " << y;
  EXPECT_NE(at(10, 29), kRed) << "no more than the region";
  EXPECT_NE(at(10, 10), kRed) << "the strip stays";

  // Full screen folds the strip: the canvas's rows go where they are.
  NativeForm_setFullScreen(0, 1);
  ASSERT_TRUE(waitUntil([] { return wsysQueuesIdle(); }));
  HWND strip = GetWindow(g_formWnd, GW_CHILD);
  ASSERT_NE(strip, nullptr);
  RECT stripRect{0, 0, 0, 0};
  GetWindowRect(strip, &stripRect);
  EXPECT_EQ(stripRect.height(), 0);
  origin = POINT{0, 0};
  ClientToScreen(g_formWnd, &origin);
  fakeTick += 1000;  // past the interval between blits
  NativeForm_flushRegion(image.obj(), 0, 0, 240, 10);
  for (int32_t y = 0; y < 10; ++y) EXPECT_EQ(at(10, y), kRed) << "full screen, row " << y;
  // And back: the strip is 19 pixels again.
  NativeForm_setFullScreen(0, 0);
  ASSERT_TRUE(waitUntil([] { return wsysQueuesIdle(); }));
  GetWindowRect(strip, &stripRect);
  EXPECT_EQ(stripRect.height(), 19);

  OPL_ui_shutdown();
  vylo::host::useClockSourcesForTests(nullptr);
  DeleteObject(canvas);
  unsetenv("VYLO_SCREEN");
}

}  // namespace
