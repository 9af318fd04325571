// How gauges look, on a plain parent standing in for the form window,
// against small reviewed shots: "value/max" on interactive bars, the
// arrowheads of a focused one (only the right one at 0, only the left one
// at the maximum), a plain bar, and the four indefinite states.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "native/form/item_manager.h"
#include "native/form/items/native_gauge.h"
#include "platform/wsys/framebuffer.h"
#include "platform/wsys/png_writer.h"
#include "platform/wsys/timer.h"
#include "tests/unit/screen_golden.h"
#include "tests/unit/wsys_png_reader.h"
#include "tests/unit/wsys_test_support.h"

namespace vylo::form {
namespace {

using namespace vylo::wsys;
using vylo::testing::pump;

constexpr int32_t kParentWidth = 240;
constexpr int32_t kParentHeight = 220;

// The top rows of the screen equal the reviewed shot.
void expectTopRowsEqualShot(const char* name, int32_t rows) {
  vylo::testing::expectScreenAreaEqualsGolden(VYLO_FORM_ITEMS_FIXTURES, name, kParentWidth, rows);
}

class GaugePaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static const bool registered = [] {
      WNDCLASS wc;
      wc.lpfnWndProc = DefWindowProc;
      wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));  // the items' extents show
      wc.lpszClassName = u"GaugePaintParent";
      return RegisterClass(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    parent_ = CreateWindow(u"GaugePaintParent", u"", WS_VISIBLE, 0, 0, kParentWidth, kParentHeight, nullptr, nullptr,
                           nullptr, nullptr);
    ASSERT_NE(parent_, nullptr);
    manager_ = new ItemManager(parent_);
  }
  void TearDown() override {
    manager_->RemoveAllItems();
    delete manager_;
    DestroyWindow(parent_);
    pump();
  }

  HWND parent_ = nullptr;
  ItemManager* manager_ = nullptr;
};

TEST_F(GaugePaintTest, BarsShowTheirValueAndTheWaysTheyCanGo) {
  NativeGauge* atZero = manager_->CreateGauge(true, 10, 0, 0);
  NativeGauge* atMax = manager_->CreateGauge(true, 10, 10, 0);
  manager_->CreateGauge(true, 2147483647, 1073741824, 0);
  manager_->CreateGauge(false, 100000, 25000, kLayoutCenter);
  ASSERT_NE(atZero, nullptr);
  ASSERT_NE(atMax, nullptr);
  SetFocus(atZero->GetItemWindow());
  pump();
  expectTopRowsEqualShot("gauge-bars-at-zero.png", 90);
  SetFocus(atMax->GetItemWindow());
  pump();
  expectTopRowsEqualShot("gauge-bars-at-max.png", 90);
}

// Idle: a circle, a dark square; running and updating alternate a framed
// square (odd frames) with the dark one (even frames).
TEST_F(GaugePaintTest, IndefiniteStatesDrawTheirFrames) {
  NativeGauge* continuousIdle = manager_->CreateGauge(false, kGaugeIndefinite, kGaugeContinuousIdle, 0);
  manager_->CreateGauge(false, kGaugeIndefinite, kGaugeIncrementalIdle, 0);
  NativeGauge* running = manager_->CreateGauge(false, kGaugeIndefinite, kGaugeContinuousRunning, 0);
  NativeGauge* updating = manager_->CreateGauge(false, kGaugeIndefinite, kGaugeIncrementalUpdating, 0);
  KillTimer(running->GetItemWindow(), kGaugeTimer);  // a steady picture
  running->NextFrame();
  updating->SetValue(kGaugeIncrementalUpdating);
  updating->SetValue(kGaugeIncrementalUpdating);
  EXPECT_EQ(running->frame, 1);
  EXPECT_EQ(updating->frame, 2);
  SetFocus(continuousIdle->GetItemWindow());
  pump();
  expectTopRowsEqualShot("gauge-indefinite-states.png", 160);
}

}  // namespace
}  // namespace vylo::form
