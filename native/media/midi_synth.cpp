#include "native/media/midi_synth.h"

#include <algorithm>
#include <cmath>

namespace vylo::media {
namespace {
constexpr int32_t kFullEnvelope = 0x8000;
constexpr int32_t kVoicePeak = 8000;  // at velocity 127: a few voices fit before clipping
constexpr uint8_t kDrumChannel = 9;
}  // namespace

void MidiSynth::reset() {
  for (Voice& v : voices_) v = Voice();
  std::fill(volume_, volume_ + 16, 100);
  std::fill(bend_, bend_ + 16, 8192);
}

void MidiSynth::control(int channel, int number, int value) {
  if (number == 7) volume_[channel] = static_cast<uint8_t>(value);
  if (number == 120 || number == 123) releaseChannel(channel);
  if (number == 121) {
    volume_[channel] = 100;
    bend_[channel] = 8192;
  }
}

void MidiSynth::bend(int channel, int value) {
  bend_[channel] = value;
  for (Voice& v : voices_) {
    if (v.active && !v.drum && v.channel == channel) tune(v);
  }
}

void MidiSynth::noteOn(int channel, int note, int velocity) {
  Voice* chosen = nullptr;
  for (Voice& v : voices_) {
    if (!v.active) {
      chosen = &v;
      break;
    }
    if (chosen == nullptr || v.age < chosen->age) chosen = &v;
  }
  Voice& v = *chosen;
  v = Voice();
  v.active = true;
  v.channel = static_cast<uint8_t>(channel);
  v.note = static_cast<uint8_t>(note);
  v.age = ++ages_;
  v.amplitude = kVoicePeak * velocity / 127;
  if (channel == kDrumChannel) {
    v.drum = true;
    v.releasing = true;  // a burst: full at once, then fading
    v.envelope = kFullEnvelope;
    v.noise = 0x1234u + note;
  } else {
    v.peak = static_cast<int64_t>(v.amplitude) << 12;
    tune(v);
  }
}

void MidiSynth::tune(Voice& v) {
  double semitones = v.note - 69 + (bend_[v.channel] - 8192) * 2.0 / 8192;
  double frequency = std::min(440.0 * std::pow(2.0, semitones / 12), kRate / 4.0);
  // One period moves the phase up and down across twice the peak.
  v.step = static_cast<int64_t>(4.0 * static_cast<double>(v.peak) * frequency / kRate);
}

void MidiSynth::noteOff(int channel, int note) {
  for (Voice& v : voices_) {
    if (v.active && !v.drum && v.channel == channel && v.note == note) v.releasing = true;
  }
}

void MidiSynth::releaseChannel(int channel) {
  for (Voice& v : voices_) {
    if (v.active && !v.drum && (channel < 0 || v.channel == channel)) v.releasing = true;
  }
}

// The voice's next sample, enveloped; the voice ends when its release does.
int32_t MidiSynth::next(Voice& v) {
  int32_t value;
  if (v.drum) {
    v.noise = v.noise * 1103515245u + 12345u;
    value = (v.noise >> 16 & 1) != 0 ? v.amplitude : -v.amplitude;
  } else {
    value = static_cast<int32_t>(v.phase >> 12);
    v.phase += v.rising ? v.step : -v.step;
    if (v.phase > v.peak) {
      v.rising = false;
      v.phase = 2 * v.peak - v.phase;
    } else if (v.phase < -v.peak) {
      v.rising = true;
      v.phase = -2 * v.peak - v.phase;
    }
  }
  if (v.releasing) {
    int32_t fall = kFullEnvelope / (v.drum ? kDrumSamples : kReleaseSamples);
    v.envelope -= fall;
    if (v.envelope <= 0) {
      v.active = false;
      return 0;
    }
  } else if (v.envelope < kFullEnvelope) {
    v.envelope = std::min(kFullEnvelope, v.envelope + kFullEnvelope / kAttackSamples);
  }
  return static_cast<int32_t>(static_cast<int64_t>(value) * v.envelope >> 15) * volume_[v.channel] / 127;
}

bool MidiSynth::sounding() const {
  return std::any_of(voices_, voices_ + kVoices, [](const Voice& v) { return v.active; });
}

int32_t MidiSynth::renderVoices(int16_t* out, int32_t frames, bool ending) {
  for (int32_t i = 0; i < frames; i++) {
    int32_t mix = 0;
    bool any = false;
    for (Voice& v : voices_) {
      if (v.active) {
        mix += next(v);
        any = true;
      }
    }
    if (ending && !any) return i;
    out[i] = static_cast<int16_t>(std::clamp(mix, -32768, 32767));
  }
  return frames;
}

}  // namespace vylo::media
