// The player of format code 2: a Standard MIDI File given at creation,
// rendered just ahead of the clock by the wavetable synthesizer over the
// SoundFont bank, or by the built-in synthesizer when there is none.
// When the last release has played, end of media is posted on channel 301.
#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "native/media/midi_file.h"
#include "native/media/song_renderer.h"
#include "native/media/native_player.h"
#include "platform/pcm_output.h"

namespace vylo::media {

class NativeMidiPlayer : public NativePlayer, private platform::PcmOutput::Owner {
 public:
  static constexpr int32_t kCode = 2;
  ~NativeMidiPlayer() override;

  int32_t play() override;
  int32_t pause() override;
  int32_t stop() override { return pause(); }
  int32_t rewind() override;
  void shutdown() override { close(); }
  int32_t realize() override;
  std::string refusal() const override { return refusal_; }
  int32_t close() override;
  int32_t getMediaTime() override;
  int32_t setMediaTime(int32_t ms) override;
  int32_t getVolume() override;
  int32_t setVolume(int32_t volume) override;
  int32_t getDuration() override;
  int32_t streamWrite(const void*, int32_t, int32_t, AsyncCallRecord*) override { return -1; }
  int32_t setData(const void* data, int32_t length) override;
  int32_t waitDrained(AsyncCallRecord*) override { return -2; }

 private:
  int32_t fill(uint8_t* buffer, int32_t max, uint32_t* generation) override;
  void ended(uint32_t generation) override;
  void seekLocked(int32_t ms);

  std::mutex lock_;
  std::vector<uint8_t> data_;
  MidiSong song_;
  std::string refusal_;  // why the last realize failed
  std::unique_ptr<SongRenderer> synth_;
  platform::PcmOutput* output_ = nullptr;
  int32_t volume_ = 100;
  bool finished_ = false;
};

}  // namespace vylo::media
