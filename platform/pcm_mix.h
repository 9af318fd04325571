// The one audio output of the process: every PCM output that plays to the
// host (a lane) is converted to 22050 Hz 16-bit stereo by linear
// interpolation and added into one stream, saturated at the 16-bit limits,
// which goes to one sink.
//
// Each lane's frames keep their order and spacing: a lane that starts (or
// starts again after running dry) is placed where the clock is, less the
// frames it brought, plus kLagFrames of slack, so that the next frames its
// output plays by its own clock arrive before the mix needs them. The mix
// writes frames as the clock makes them due. A live sink (aplay) gets
// silence whenever nothing plays, so it never runs dry; a file sink gets
// only the stretches in which something plays, so its contents do not
// depend on how long the process sat idle. While a lane holds (its output
// pulls from a source that has not ended), the mix waits for its frames as
// that output's clock does, so a slow source leaves no gap.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/pcm_sink.h"

namespace vylo::platform {

class PcmMix {
 public:
  static constexpr int32_t kRate = 22050;
  static constexpr int32_t kLagFrames = kRate * 10 / 1000;
  using Opener = std::function<std::unique_ptr<PcmSink>()>;
  static PcmFormat format() { return {kRate, 16, 2}; }

  // The sink the mix writes to, opened at once; a change of key flushes and
  // closes the previous one.
  void setOutput(const std::string& key, Opener open, bool live);
  // Everything queued written at once, then the sink closed.
  void closeOutput();

  int32_t addLane(const PcmFormat& format);
  // Whole frames of the lane's format.
  void write(int32_t lane, const uint8_t* data, size_t length);
  void setHolding(int32_t lane, bool holding);
  // The lane's queued frames still play.
  void closeLane(int32_t lane);

  // One step of the clock: begin before the lanes' writes of the step, end after.
  void begin(int64_t nowNanos);
  void end();
  // Whether the clock must go on stepping.
  bool busy() const;
  // Whether some lane still has frames to write.
  bool pending() const;
  int64_t written() const { return written_; }
  int32_t lanes() const { return static_cast<int32_t>(lanes_.size()); }

 private:
  struct Lane {
    int32_t id;
    PcmFormat format;
    std::vector<int16_t> frames;  // stereo, from head
    size_t head = 0;
    bool placed = false;
    int64_t next = 0;  // the mix frame of the first queued frame
    bool holding = false;
    bool closed = false;
    uint64_t step = 0;   // source frames a mix frame, 32.32
    uint64_t phase = 0;  // the next mix frame's time after the previous source frame, 32.32
    bool primed = false;
    int32_t previous[2] = {0, 0};
    int64_t queued() const { return static_cast<int64_t>(frames.size() - head) / 2; }
  };

  Lane* find(int32_t id);
  void push(Lane& lane, int32_t l, int32_t r);
  void mixUntil(int64_t until);
  bool anyPlaced() const;

  std::vector<Lane> lanes_;
  int32_t lastId_ = 0;
  std::string key_;
  Opener open_;
  bool live_ = false;
  std::unique_ptr<PcmSink> sink_;
  int64_t written_ = 0;
  int64_t clockFrames_ = 0, clockNanos_ = 0, nowNanos_ = 0, target_ = 0;
  bool restart_ = true;  // the clock starts again at the next step
  std::vector<int32_t> sum_;
  std::vector<uint8_t> bytes_;
};

// The process's mix, behind its own lock (taken after the outputs' lock).
// A sink that feeds it as a lane; its output is opened under the key.
std::unique_ptr<PcmSink> openMixLane(const std::string& key, PcmMix::Opener open, bool live, const PcmFormat& format);
void mixBegin(int64_t nowNanos);
void mixEnd();
bool mixBusy();
bool mixPending();
// Plays out what the lanes hold and closes the mixed output (the media
// service's shutdown); the next lane opens it again.
void closeMixedOutput();

}  // namespace vylo::platform
