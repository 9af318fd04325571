// The player of format code 3: PCM chunks written by the engine's reader,
// one chunk slot, played by a clock-paced output. A writer that finds the
// slot taken is parked until the chunk has played.
#pragma once

#include <mutex>

#include "native/media/native_player.h"
#include "native/media/parked_call.h"
#include "platform/pcm_output.h"

namespace vylo::media {

class NativePcmPlayer : public NativePlayer, private platform::PcmOutput::Owner {
 public:
  static constexpr int32_t kCode = 3;
  ~NativePcmPlayer() override;

  // From the prefetch: opens the output. 0, or -1 for a format it cannot play.
  int32_t open(int32_t rate, int32_t bits, int32_t channels);

  int32_t play() override;
  int32_t pause() override;
  int32_t stop() override;
  int32_t rewind() override;
  void shutdown() override {}
  int32_t realize() override { return 0; }
  int32_t close() override;
  int32_t getMediaTime() override;
  int32_t setMediaTime(int32_t) override { return -1; }
  int32_t getVolume() override;
  int32_t setVolume(int32_t volume) override;
  int32_t getDuration() override { return -1; }
  int32_t streamWrite(const void* data, int32_t length, int32_t endFlag, AsyncCallRecord* caller) override;
  int32_t setData(const void*, int32_t) override { return 0; }
  int32_t waitDrained(AsyncCallRecord* caller) override;

 private:
  void chunkDone() override;
  void cleanup();

  ParkedCall waiter_;
  std::mutex lock_;
  int32_t slotLength_ = 0;  // the chunk in play; 0 when the slot is free
  int32_t volume_ = 100;
  int32_t state_ = 0;  // 0 idle, 1 playing, 2 paused
  int32_t sampleRate_ = 11025;
  int32_t bitsPerSample_ = 16;
  int32_t channels_ = 1;
  platform::PcmOutput* output_ = nullptr;
};

}  // namespace vylo::media
