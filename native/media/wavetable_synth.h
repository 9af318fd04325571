// The MIDI player's synthesizer over a General MIDI SoundFont bank: stereo
// 16-bit at the mix's rate, 32 voices. A note plays the zones of its channel's preset
// (bank 128 on channel 10): each zone's sample from its start, through its
// loop while the loop lasts, at the pitch of the key and the zone's tuning,
// shaped by the zone's volume envelope, its attenuation and pan, the note's
// velocity, the channel's volume, expression, pan and pitch bend; the
// sustain pedal holds released notes. A new note with every voice busy
// takes a released voice, else the oldest. After the song's last event
// every voice fades within 30 ms, and the output ends when they have.
//
// Fixed-point inside (the target has no floating-point unit): sample
// positions in 32.32, gains in Q15 ramped across blocks of 32 frames, the
// envelope in 1/65536 centibels.
#pragma once

#include <cstdint>
#include <memory>

#include "native/media/song_renderer.h"
#include "native/media/soundfont_bank.h"
#include "platform/pcm_mix.h"

namespace vylo::media {

class WavetableSynth : public SongRenderer {
 public:
  static constexpr int32_t kRate = platform::PcmMix::kRate;  // its output joins the mix as it is
  static constexpr int32_t kVoices = 32;
  static constexpr int32_t kBlock = 32;  // frames between envelope steps
  static constexpr int32_t kEndFadeMs = 30;

  WavetableSynth(const MidiSong* song, std::shared_ptr<const SoundFontBank> bank);
  platform::PcmFormat format() const override { return {kRate, 16, 2}; }

 private:
  struct Channel {
    int32_t program = 0;
    int32_t bank = 0;
    int32_t volume = 100;
    int32_t expression = 127;
    int32_t pan = 64;
    int32_t bend = 8192;
    int32_t bendRange = 200;  // cents
    int32_t rpn = 0x3fff;     // none selected
    bool pedal = false;
    int32_t attenuation = 0;  // of volume and expression, 1/65536 cB
  };
  struct Voice {
    bool active = false;
    bool released = false;
    bool sustained = false;  // released while the pedal was down
    bool looping = false;
    uint8_t channel = 0, key = 0;
    uint32_t age = 0;
    int32_t mode = 0;
    uint32_t end = 0, loopStart = 0, loopEnd = 0;
    uint64_t position = 0, step = 0;
    int32_t cents = 0;        // the pitch against the sample's, bend aside
    uint32_t sampleRate = 0;
    int32_t attenuation = 0;  // the zone's and the velocity's, 1/65536 cB
    int32_t pan = 0;          // -500..500
    int32_t exclusiveClass = 0;
    // The volume envelope.
    int32_t stage = 0;  // kDelay..kDone
    int32_t left = 0;   // frames left in a timed stage
    int32_t attackFrames = 0, holdFrames = 0;
    int64_t decayRate = 0, releaseRate = 0;  // 1/65536 cB a frame
    int64_t sustain = 0, level = 0;          // attenuation, 1/65536 cB
    int32_t attackAmp = 0;                   // 0..65536 during the attack
    int32_t gainL = 0, gainR = 0;            // Q23
  };

  void reset() override;
  void noteOn(int channel, int key, int velocity) override;
  void noteOff(int channel, int key) override;
  void control(int channel, int number, int value) override;
  void program(int channel, int number) override { channels_[channel].program = number; }
  void bend(int channel, int value) override;
  void releaseAll() override;
  bool sounding() const override;
  int32_t renderVoices(int16_t* out, int32_t frames, bool ending) override;
  int32_t span() const override { return kBlock; }
  void release(Voice& v);
  void retune(Voice& v);
  Voice& freeVoice();
  bool stepEnvelope(Voice& v, int32_t frames);
  static int32_t controllerAttenuation(int32_t value);

  std::shared_ptr<const SoundFontBank> bank_;
  Channel channels_[16];
  Voice voices_[kVoices];
  uint32_t ages_ = 0;
};

}  // namespace vylo::media
