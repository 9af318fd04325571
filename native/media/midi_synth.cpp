#include "native/media/midi_synth.h"

#include <algorithm>
#include <cmath>

namespace vylo::media {
namespace {
constexpr int32_t kFullEnvelope = 0x8000;
constexpr int32_t kVoicePeak = 8000;  // at velocity 127: a few voices fit before clipping
constexpr uint8_t kDrumChannel = 9;
}  // namespace

void MidiSynth::seek(int64_t sample) {
  for (Voice& v : voices_) v = Voice();
  std::fill(volume_, volume_ + 16, 100);
  std::fill(bend_, bend_ + 16, 8192);
  nextEvent_ = 0;
  endReleased_ = false;
  position_ = std::max<int64_t>(sample, 0);
  const auto& events = song_->events;
  while (nextEvent_ < events.size() && sampleAt(events[nextEvent_].micros) < position_) apply(events[nextEvent_++], true);
}

void MidiSynth::apply(const MidiEvent& e, bool silent) {
  uint8_t channel = e.status & 0x0f;
  switch (e.status & 0xf0) {
    case 0x90:
      if (e.data2 != 0) {
        if (!silent) noteOn(channel, e.data1, e.data2);
        break;
      }
      [[fallthrough]];
    case 0x80:
      noteOff(channel, e.data1);
      break;
    case 0xb0:
      if (e.data1 == 7) volume_[channel] = e.data2;
      if (e.data1 == 120 || e.data1 == 123) releaseAll(channel);
      if (e.data1 == 121) {
        volume_[channel] = 100;
        bend_[channel] = 8192;
      }
      break;
    case 0xe0:
      bend_[channel] = e.data2 << 7 | e.data1;
      for (Voice& v : voices_) {
        if (v.active && !v.drum && v.channel == channel) tune(v);
      }
      break;
    default:  // programs, pressure: every voice is a triangle
      break;
  }
}

void MidiSynth::noteOn(uint8_t channel, uint8_t note, uint8_t velocity) {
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
  v.channel = channel;
  v.note = note;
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

void MidiSynth::noteOff(uint8_t channel, uint8_t note) {
  for (Voice& v : voices_) {
    if (v.active && !v.drum && v.channel == channel && v.note == note) v.releasing = true;
  }
}

void MidiSynth::releaseAll(int channel) {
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

int32_t MidiSynth::render(int16_t* out, int32_t count) {
  const auto& events = song_->events;
  int64_t endSample = sampleAt(song_->durationMicros);
  int32_t written = 0;
  while (written < count) {
    while (nextEvent_ < events.size() && sampleAt(events[nextEvent_].micros) <= position_) apply(events[nextEvent_++], false);
    if (!endReleased_ && nextEvent_ == events.size() && position_ >= endSample) {
      releaseAll(-1);  // notes never released end with the song
      endReleased_ = true;
    }
    bool sounding = std::any_of(voices_, voices_ + kVoices, [](const Voice& v) { return v.active; });
    if (endReleased_ && !sounding) break;
    int64_t until = position_ + (count - written);
    if (nextEvent_ < events.size()) until = std::min(until, sampleAt(events[nextEvent_].micros));
    if (!endReleased_) until = std::min(until, std::max(endSample, position_ + 1));
    until = std::max(until, position_ + 1);
    for (; position_ < until; position_++) {
      int32_t mix = 0;
      bool any = false;
      for (Voice& v : voices_) {
        if (v.active) {
          mix += next(v);
          any = true;
        }
      }
      if (endReleased_ && !any) break;  // the last release is over: the output ends here
      out[written++] = static_cast<int16_t>(std::clamp(mix, -32768, 32767));
    }
  }
  return written;
}

}  // namespace vylo::media
