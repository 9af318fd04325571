// The MIDI player's built-in synthesizer, for when there is no SoundFont
// bank: 22050 Hz mono 16-bit, 16 triangle voices (the oldest is stolen)
// with a linear attack and release, note velocity, channel volume
// (controller 7) and pitch bend (two semitones); channel 10 plays noise
// bursts. After the song's last event every voice is released,
// and the output ends when the last release has faded.
#pragma once

#include <cstdint>

#include "native/media/song_renderer.h"

namespace vylo::media {

class MidiSynth : public SongRenderer {
 public:
  static constexpr int32_t kRate = 22050;
  static constexpr int32_t kVoices = 16;
  static constexpr int32_t kAttackSamples = kRate * 5 / 1000;
  static constexpr int32_t kReleaseSamples = kRate * 30 / 1000;
  static constexpr int32_t kDrumSamples = kRate * 120 / 1000;

  explicit MidiSynth(const MidiSong* song) : SongRenderer(song) { seek(0); }
  platform::PcmFormat format() const override { return {kRate, 16, 1}; }
  static int64_t sampleAt(int64_t micros) { return micros * kRate / 1000000; }

 private:
  struct Voice {
    bool active = false;
    bool releasing = false;
    bool drum = false;
    uint8_t channel = 0;
    uint8_t note = 0;
    uint32_t age = 0;
    int32_t amplitude = 0;  // of the triangle or the noise, before the envelope
    int64_t phase = 0;      // triangle value << 12
    int64_t peak = 0;
    int64_t step = 0;
    bool rising = true;
    int32_t envelope = 0;  // 0..0x8000
    uint32_t noise = 1;
  };

  void reset() override;
  void noteOn(int channel, int key, int velocity) override;
  void noteOff(int channel, int key) override;
  void control(int channel, int number, int value) override;
  void program(int, int) override {}  // every voice is a triangle
  void bend(int channel, int value) override;
  void releaseAll() override { releaseChannel(-1); }
  bool sounding() const override;
  int32_t renderVoices(int16_t* out, int32_t frames, bool ending) override;
  int32_t span() const override { return 256; }
  void tune(Voice& v);
  int32_t next(Voice& v);
  void releaseChannel(int channel);

  Voice voices_[kVoices];
  uint8_t volume_[16];
  int32_t bend_[16];
  uint32_t ages_ = 0;
};

}  // namespace vylo::media
