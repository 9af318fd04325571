// PCM outputs paced by the monotonic clock, all served by one audio thread,
// which also steps the process's mix (pcm_mix.h).
//
// An output plays the bytes queued to it at its byte rate while it plays:
// after t seconds of playing time t × rate frames have gone to its sink
// (volume applied), unless it ran dry, in which case the clock waits for the
// next bytes. Paused time does not count. Bytes are kept as one stream, so a
// frame split over two chunks plays whole. A chunk is done once all its whole
// frames have played; the owner hears of it on the audio thread.
//
// An output may instead pull its samples from a source (fill), which the
// audio thread asks to keep about kLeadMs ahead of the clock; when the source
// has no more and every byte played while playing, the owner hears "ended"
// once.
//
// Owner callbacks run on the audio thread with no output lock held; close()
// returns only when no callback of that output runs or will run.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/pcm_sink.h"

namespace vylo::platform {

class PcmOutput {
 public:
  struct Owner {
    virtual ~Owner() = default;
    virtual void chunkDone() {}
    // Up to max bytes of samples; 0 when the source has no more. A source
    // that resets its output stores the output's generation() read under
    // the same lock as it makes the samples, so samples made before a reset
    // are dropped and none made after it.
    virtual int32_t fill(uint8_t*, int32_t, uint32_t*) { return 0; }
    // Of the output's generation then: a reset since makes it stale.
    virtual void ended(uint32_t) {}
  };
  static constexpr int32_t kLeadMs = 100;

  // Registered with the audio thread, paused, position 0.
  static PcmOutput* open(const PcmFormat& format, std::unique_ptr<PcmSink> sink, Owner* owner, bool pulls);
  // Unregisters, finishes the sink and deletes the output.
  void close();

  const PcmFormat& format() const { return format_; }
  void queue(const uint8_t* data, int32_t length);
  // No more bytes come until the next queue or reset.
  void finish();
  void play();
  void pause();
  bool playing();
  // Drops what is queued (every chunk counts as done) and sets the position.
  void reset(int64_t frames);
  int64_t positionFrames();
  int32_t positionMillis();
  void setVolume(int32_t volume);  // 0..100, linear
  int32_t queuedBytes();

  // The audio thread's step for this output, under the outputs' lock.
  struct Due {
    int32_t chunksDone = 0;
    bool wantsFill = false;
    bool ended = false;
  };
  Due advance(int64_t nowNanos);
  void takeFill(const uint8_t* data, int32_t length, uint32_t generation);
  uint32_t generation();
  uint32_t generationLocked() const { return generation_; }
  int32_t fillWanted() const;
  // Playing time the queued frames cover beyond what is due; -1 when the
  // output does not hold the clock (paused, or played out after finish).
  int64_t readyNanos() const;
  Owner* owner() const { return owner_; }

 private:
  PcmOutput(const PcmFormat& format, std::unique_ptr<PcmSink> sink, Owner* owner, bool pulls);
  void account(int64_t nowNanos);
  void hold();
  void emit(int32_t bytes);

  PcmFormat format_;
  std::unique_ptr<PcmSink> sink_;
  Owner* owner_;
  bool pulls_;
  bool playing_ = false;
  bool sourceDone_ = false;
  bool finished_ = false;
  bool endedSent_ = false;
  int32_t volume_ = 100;
  uint32_t generation_ = 0;
  int64_t lastNanos_ = 0;
  int64_t playedNanos_ = 0;  // playing time the frames below stand for
  int64_t frames_ = 0;       // frames played since the last reset
  int64_t baseFrames_ = 0;   // position at the last reset
  std::vector<uint8_t> bytes_;
  size_t head_ = 0;
  int64_t bytesIn_ = 0, bytesPlayed_ = 0;
  std::deque<int64_t> chunkEnds_;
  std::vector<uint8_t> scaled_;

 public:
  bool inCallback = false;  // the audio thread is in one of the owner's callbacks
};

// The driven clock, for tests and file outputs: instead of following the
// monotonic clock, the audio thread moves time on as soon as every playing
// output has the frames for it, and holds it while one waits for its bytes.
// Playing positions, chunk and end callbacks and the mix follow it as they
// follow real time, only without waiting, so what is played and when it is
// reported no longer depends on how busy the machine is.
void setDrivenAudioClock(bool on);
bool drivenAudioClock();

// Live outputs (tests: what remains after every close).
int32_t livePcmOutputs();

}  // namespace vylo::platform
