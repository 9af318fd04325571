// The process's mix driven by a clock of the test's own: lanes started in
// one step sound together after the lag and add up saturated; a file gets
// no stretch in which nothing played while a live sink gets silence;
// resampling and format conversion; the mix waits for a lane that holds; a
// file's contents do not depend on how late the clock stepped.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/pcm_mix.h"

namespace vylo::testing {
namespace {

using platform::PcmFormat;
using platform::PcmMix;

constexpr int64_t kMs = 1000000;
constexpr int32_t kLag = PcmMix::kLagFrames;

struct Captured {
  std::vector<int16_t> samples;  // interleaved stereo
  int64_t frames() const { return static_cast<int64_t>(samples.size() / 2); }
};

class CaptureSink : public platform::PcmSink {
 public:
  explicit CaptureSink(Captured* into) : into_(into) {}
  void write(const uint8_t* data, size_t length) override {
    for (size_t i = 0; i + 1 < length; i += 2) into_->samples.push_back(static_cast<int16_t>(data[i] | data[i + 1] << 8));
  }

 private:
  Captured* into_;
};

struct MixRig {
  PcmMix mix;
  Captured out;
  explicit MixRig(bool live) {
    mix.setOutput("test", [this] { return std::make_unique<CaptureSink>(&out); }, live);
  }
  void step(int64_t nanos) {
    mix.begin(nanos);
    mix.end();
  }
};

std::vector<uint8_t> pcm16(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> bytes(samples.size() * 2);
  std::memcpy(bytes.data(), samples.data(), bytes.size());
  return bytes;
}

TEST(PcmMix, LanesStartedInOneStepSoundTogetherAfterTheLagAndAddUpSaturated) {
  MixRig rig(false);
  int32_t mono16 = rig.mix.addLane({22050, 16, 1});
  int32_t stereo8 = rig.mix.addLane({22050, 8, 2});
  for (int burst = 0; burst < 2; burst++) {
    SCOPED_TRACE(burst);
    int64_t start = burst * 1000 * kMs;  // a second apart: nothing plays in between
    int64_t before = rig.out.frames();
    rig.mix.begin(start);
    std::vector<uint8_t> a = pcm16(std::vector<int16_t>(100, burst == 0 ? 20000 : -20000));
    std::vector<uint8_t> b(200, burst == 0 ? 200 : 0);  // 8-bit: (200 - 128) * 256 = 18432, 0 is -32768
    rig.mix.write(mono16, a.data(), a.size());
    rig.mix.write(stereo8, b.data(), b.size());
    rig.mix.end();
    rig.step(start + 10 * kMs);
    rig.step(start + 20 * kMs);
    rig.step(start + 30 * kMs);
    ASSERT_EQ(rig.out.frames() - before, kLag + 100) << "the lag, then the sounds, and nothing after";
    for (int64_t f = before; f < rig.out.frames(); f++) {
      int16_t want = f - before < kLag ? 0 : burst == 0 ? 32767 : -32768;
      ASSERT_EQ(rig.out.samples[2 * f], want) << f;
      ASSERT_EQ(rig.out.samples[2 * f + 1], want) << f;
    }
  }
  EXPECT_FALSE(rig.mix.busy());
}

TEST(PcmMix, ALiveSinkGetsSilenceWhileNothingPlays) {
  MixRig rig(true);
  rig.step(0);
  rig.step(100 * kMs);
  EXPECT_EQ(rig.out.frames(), 2205);
  EXPECT_TRUE(rig.mix.busy()) << "the clock goes on for a live sink";
  // A lane started now is placed where the clock is, plus the lag.
  int32_t lane = rig.mix.addLane({22050, 16, 1});
  rig.mix.begin(150 * kMs);
  std::vector<uint8_t> a = pcm16(std::vector<int16_t>(50, 1000));
  rig.mix.write(lane, a.data(), a.size());
  rig.mix.end();
  rig.step(200 * kMs);
  std::vector<int16_t> left;
  for (int64_t f = 0; f < rig.out.frames(); f++) left.push_back(rig.out.samples[2 * f]);
  int64_t first = std::find(left.begin(), left.end(), 1000) - left.begin();
  EXPECT_EQ(first, 3307 - 50 + kLag) << "150 ms in, less the frames it brought, plus the lag";
  EXPECT_EQ(std::count(left.begin(), left.end(), 1000), 50);
}

TEST(PcmMix, ResamplingKeepsTheTimeAndInterpolatesBetweenFrames) {
  struct Row {
    int32_t rate;
    int32_t sourceFrames;
    int32_t mixFrames;  // up to the last source frame's time
  } rows[] = {{11025, 100, 199}, {44100, 200, 100}, {8000, 800, 2203}, {22050, 100, 100}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.rate);
    MixRig rig(false);
    int32_t lane = rig.mix.addLane({row.rate, 16, 1});
    int32_t rise = 30000 / row.sourceFrames;
    std::vector<int16_t> ramp;
    for (int32_t i = 0; i < row.sourceFrames; i++) ramp.push_back(static_cast<int16_t>(i * rise));
    std::vector<uint8_t> bytes = pcm16(ramp);
    rig.mix.begin(0);
    rig.mix.write(lane, bytes.data(), bytes.size());
    rig.mix.end();
    rig.mix.closeLane(lane);
    rig.step(1000 * kMs);
    ASSERT_EQ(rig.out.frames(), kLag + row.mixFrames);
    // A ramp stays a ramp: each mix frame at its time in the source.
    for (int32_t k = 0; k < row.mixFrames; k++) {
      double at = k * static_cast<double>(row.rate) / 22050;
      ASSERT_NEAR(rig.out.samples[2 * (kLag + k)], at * rise, 1.5) << k;
    }
  }
}

TEST(PcmMix, TheMixWaitsForALaneThatHoldsAndLeavesItNoGap) {
  MixRig rig(false);
  int32_t pulled = rig.mix.addLane({22050, 16, 1});
  int32_t pushed = rig.mix.addLane({22050, 16, 1});
  rig.mix.setHolding(pulled, true);
  std::vector<uint8_t> hundred = pcm16(std::vector<int16_t>(100, 1000));
  std::vector<uint8_t> long_ = pcm16(std::vector<int16_t>(1000, 10));
  rig.mix.begin(0);
  rig.mix.write(pulled, hundred.data(), hundred.size());
  rig.mix.write(pushed, long_.data(), long_.size());
  rig.mix.end();
  rig.step(100 * kMs);  // 2205 frames due, but the pulled lane has frames up to 320 only
  EXPECT_EQ(rig.out.frames(), kLag + 100);
  rig.mix.begin(200 * kMs);
  rig.mix.write(pulled, hundred.data(), hundred.size());
  rig.mix.end();
  EXPECT_EQ(rig.out.frames(), kLag + 200) << "the clock waited where the pulled lane ran dry";
  rig.mix.setHolding(pulled, false);
  rig.step(300 * kMs);
  rig.step(400 * kMs);
  ASSERT_EQ(rig.out.frames(), kLag + 1000);
  for (int64_t f = kLag; f < rig.out.frames(); f++) {
    ASSERT_EQ(rig.out.samples[2 * f], f < kLag + 200 ? 1010 : 10) << f;
  }
}


// Plays value for lengthMs from startMs as an output does: at each step (the
// first at firstStepMs, then every 10 ms) the lane gets the frames due since
// its previous step.
void playLane(MixRig& rig, int16_t value, int64_t startMs, int64_t firstStepMs, int64_t lengthMs) {
  int32_t lane = rig.mix.addLane({22050, 16, 1});
  auto due = [&](int64_t ms) { return std::min(ms - startMs, lengthMs) * 22050 / 1000; };
  int64_t sent = 0;
  for (int64_t ms = firstStepMs; sent < due(startMs + lengthMs); ms += 10) {
    std::vector<uint8_t> frames = pcm16(std::vector<int16_t>(static_cast<size_t>(due(ms) - sent), value));
    rig.mix.begin(ms * kMs);
    rig.mix.write(lane, frames.data(), frames.size());
    rig.mix.end();
    sent = due(ms);
  }
  rig.mix.closeLane(lane);
}

// A lane whose first step comes late brings all the frames due since it
// began at once; a file keeps them in order, ahead of the clock by the lag
// only, so the lane that plays after it follows it and the file is the same
// however late the step was.
TEST(PcmMix, AFileIsTheSameHoweverLateTheClockSteps) {
  std::vector<int16_t> onTime;
  for (int64_t lateMs : {0, 50, 200}) {
    SCOPED_TRACE(lateMs);
    MixRig rig(false);
    playLane(rig, 1000, 0, lateMs, 300);
    playLane(rig, 100, 300, 310, 100);
    rig.step(5000 * kMs);
    EXPECT_FALSE(rig.mix.busy());
    std::vector<int16_t> left;
    for (int64_t f = 0; f < rig.out.frames(); f++) left.push_back(rig.out.samples[2 * f]);
    EXPECT_EQ(std::count(left.begin(), left.end(), 1000), 300 * 22050 / 1000);
    EXPECT_EQ(std::count(left.begin(), left.end(), 100), 100 * 22050 / 1000);
    EXPECT_EQ(std::count(left.begin(), left.end(), 0), kLag) << "nothing summed, no gap";
    if (lateMs == 0) onTime = left;
    EXPECT_TRUE(left == onTime);
  }
}

}  // namespace
}  // namespace vylo::testing
