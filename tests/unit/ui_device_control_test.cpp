// The device natives over the platform's vibrator: a timed vibration stops
// no sooner than asked (lower bounds only), an untimed one stops at once
// when switched off, and the devices without function do nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "native/ui/device_control.h"
#include "platform/clock.h"
#include "platform/vibrator.h"

namespace {

using vylo::platform::Vibrator;

int64_t nowMillis() { return vylo::platform::monotonicMicros() / 1000; }

TEST(UiDeviceControl, TimedVibrationStopsNoSoonerThanAsked) {
  Vibrator::clearHistory();
  const int64_t before = nowMillis();
  EXPECT_EQ(OPL_dev_setStateFor(1, 500), 1);
  EXPECT_TRUE(Vibrator::on());
  for (int i = 0; i < 3000 && Vibrator::on(); i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(Vibrator::on());
  const auto history = Vibrator::history();
  ASSERT_EQ(history.size(), 3u);  // off before starting, on, off when the time ran out
  EXPECT_FALSE(history[0].on);
  EXPECT_TRUE(history[1].on);
  EXPECT_FALSE(history[2].on);
  EXPECT_GE(history[2].atMillis - history[1].atMillis, 500);
  EXPECT_GE(history[2].atMillis - before, 500);
  OPL_dev_vibrate(0);
  EXPECT_EQ(OPL_dev_vibrationThreadRunning(), 0);
}

TEST(UiDeviceControl, SwitchedOffStopsAtOnce) {
  Vibrator::clearHistory();
  EXPECT_EQ(OPL_dev_setState(1, 1), 1);
  EXPECT_TRUE(Vibrator::on());
  EXPECT_EQ(OPL_dev_vibrationThreadRunning(), 1);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(Vibrator::on()) << "an untimed vibration runs until switched off";
  EXPECT_EQ(OPL_dev_setState(1, 0), 1);
  EXPECT_FALSE(Vibrator::on());
  EXPECT_EQ(OPL_dev_vibrationThreadRunning(), 0);
}

TEST(UiDeviceControl, DevicesWithoutFunction) {
  Vibrator::clearHistory();
  EXPECT_EQ(OPL_dev_setStateFor(8, 100), 1);
  EXPECT_EQ(OPL_dev_setStateFor(6, 100), 1);
  EXPECT_EQ(OPL_dev_setState(6, 1), 1);
  EXPECT_EQ(OPL_dev_setStateFor(1, 0), 1);
  EXPECT_EQ(OPL_dev_setStateFor(1, -5), 1);
  EXPECT_TRUE(Vibrator::history().empty());
  EXPECT_EQ(OPL_dev_vibrationThreadRunning(), 0);
  for (int32_t id : {0, 1, 6, 8, 14, 15}) EXPECT_EQ(OPL_dev_isSupported(id), id == 1 ? 1 : 0) << id;
}

}  // namespace
