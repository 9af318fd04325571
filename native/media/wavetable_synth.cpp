/*
 * Plays note and controller events as voices and mixes them block by block into 16-bit stereo.
 * noteOn fills one voice per zone with its pitch, attenuation and envelope times; renderVoices
 * then steps the envelope, adds the zone's and channel's attenuations in centibels, looks up the
 * amplitude and ramps the gains to it across the block. Channel volume and pan are read at render
 * time, so a change reaches sounding notes, while a bend must go through retune because a voice
 * stores its step. Attenuations add where amplitudes would multiply, which keeps the per-block
 * work in integers.
 */
#include "native/media/wavetable_synth.h"

#include <algorithm>
#include <cmath>

namespace vylo::media {
namespace {

constexpr int kDrumChannel = 9;
constexpr int kPercussionBank = 128;
constexpr int kMaxZones = 8;  // voices one note may take
// The order counts: stepEnvelope tests stage >= kDecay to pick the stages whose level may end a
// voice.
enum Stage { kDelay, kAttack, kHold, kDecay, kSustain, kRelease, kDone };

constexpr int64_t kUnit = 65536;              // one centibel
constexpr int64_t kSilent = 960 * kUnit;      // -96 dB: below the last bit
constexpr int32_t kMaxAttenuation = 1440;     // cB, the table's end
constexpr int32_t kExclusiveFadeFrames = WavetableSynth::kRate * 5 / 1000;

// Amplitude of an attenuation in whole centibels, Q15.
const int32_t* amplitudes() {
  // Built on the first call and kept for the process. 200 cB is 20 dB, a tenth: entry 200 holds
  // 3277.
  static int32_t* table = [] {
    auto* t = new int32_t[kMaxAttenuation + 1];
    for (int i = 0; i <= kMaxAttenuation; i++) t[i] = static_cast<int32_t>(std::lround(32768.0 * std::pow(10.0, -i / 200.0)));
    return t;
  }();
  return table;
}

// Constant-power pan for -500..500: left, then right, Q15.
const int32_t* panGains() {
  // The squares of a pair sum to full power: the centre, entry 500, gives 23170 to both sides,
  // entry 0 gives 32768 and 0.
  static int32_t* table = [] {
    auto* t = new int32_t[2 * 1001];
    for (int i = 0; i <= 1000; i++) {
      double angle = i / 1000.0 * M_PI / 2;
      t[2 * i] = static_cast<int32_t>(std::lround(32768.0 * std::cos(angle)));
      t[2 * i + 1] = static_cast<int32_t>(std::lround(32768.0 * std::sin(angle)));
    }
    return t;
  }();
  return table;
}

int32_t amplitudeOf(int64_t attenuation) {
  // Whole centibels are enough for the lookup; the clamps keep the index inside the table at both
  // ends.
  int64_t cb = attenuation / kUnit;
  return cb >= kMaxAttenuation ? 0 : amplitudes()[cb < 0 ? 0 : cb];
}

int32_t framesOf(int32_t timecents) {
  // Timecents are 1200 per doubling of a second: 0 is 1 s, 1200 is 2 s, -1200 half a second. The
  // lower bound is about 1 ms, the upper about 100 s, which keeps the frame count well inside 32
  // bits.
  timecents = std::clamp(timecents, -12000, 8000);
  return std::max(0, static_cast<int32_t>(std::lround(std::exp2(timecents / 1200.0) * WavetableSynth::kRate)));
}

// 100 dB over the time of the timecents: the rate of decays and releases.
int64_t rateOf(int32_t timecents) { return 1000 * kUnit / std::max(1, framesOf(timecents)); }

// The standard curve of velocities and of controllers 7 and 11: 40 log10(v / 127) dB.
int64_t curveAttenuation(int32_t value) {
  // Zero has no logarithm, so it takes the table's end, where the amplitude is 0. For comparison,
  // 127 gives 0 cB and 64 about 119 cB.
  if (value <= 0) return kMaxAttenuation * kUnit;
  return static_cast<int64_t>(std::lround(-400.0 * std::log10(value / 127.0) * kUnit));
}

}  // namespace

WavetableSynth::WavetableSynth(const MidiSong* song, std::shared_ptr<const SoundFontBank> bank)
    : SongRenderer(song), bank_(std::move(bank)) {
  amplitudes();
  panGains();
  // Last, once the tables are built: from this body a virtual call made by the base reaches this
  // class's overrides, which it would not from the base's own constructor.
  seek(0);
}

// At most 1440 * 65536, so the sum for volume and expression still fits 32 bits.
int32_t WavetableSynth::controllerAttenuation(int32_t value) { return static_cast<int32_t>(curveAttenuation(value)); }

void WavetableSynth::reset() {
  for (Voice& v : voices_) v = Voice();
  for (Channel& c : channels_) {
    c = Channel();
    // A default channel has attenuation 0 but volume 100, which is worth about 42 cB, so the sum
    // is worked out here.
    c.attenuation = controllerAttenuation(c.volume) + controllerAttenuation(c.expression);
  }
}

void WavetableSynth::bend(int channel, int value) {
  channels_[channel].bend = value;
  for (Voice& v : voices_) {
    if (v.active && v.channel == channel) retune(v);
  }
}

void WavetableSynth::control(int channel, int number, int value) {
  Channel& c = channels_[channel];
  switch (number) {
    case 0:
      c.bank = value;
      break;
    case 6:  // data entry: the pitch bend range is the one parameter read
      // The range is kept in cents: data entry 12 turns 200 into 1200 and leaves the part below a
      // semitone alone.
      if (c.rpn == 0) c.bendRange = value * 100 + c.bendRange % 100;
      break;
    case 38:
      // The cap of 99 keeps the fine part from spilling into the semitones, which the split by 100
      // relies on.
      if (c.rpn == 0) c.bendRange = c.bendRange / 100 * 100 + std::min(value, 99);
      break;
    case 7:
    case 11:
      (number == 7 ? c.volume : c.expression) = value;
      c.attenuation = controllerAttenuation(c.volume) + controllerAttenuation(c.expression);
      break;
    case 10:
      c.pan = value;
      break;
    case 64:
      c.pedal = value >= 64;
      if (!c.pedal) {
        // Keys still held down are not marked sustained and sound on.
        for (Voice& v : voices_) {
          if (v.active && v.channel == channel && v.sustained) release(v);
        }
      }
      break;
    case 98:
    case 99:  // a non-registered parameter: data entry goes elsewhere
      c.rpn = 0x3fff;
      break;
    case 100:
      // Each half replaces its own 7 bits, so the bend range is selected once both are 0: from
      // 0x3fff, 101 with 0 leaves 0x7f, then 100 with 0 leaves 0.
      c.rpn = (c.rpn & 0x3f80) | value;
      break;
    case 101:
      c.rpn = (c.rpn & 0x7f) | value << 7;
      break;
    case 120:  // all sound off
      // No release and no ramp: the voices drop out at the next block.
      for (Voice& v : voices_) {
        if (v.channel == channel) v.active = false;
      }
      break;
    case 121:  // reset all controllers
      c.expression = 127;
      c.attenuation = controllerAttenuation(c.volume) + controllerAttenuation(c.expression);
      c.rpn = 0x3fff;
      // Pedal and bend go through their handlers, not straight into the fields, so that sustained
      // voices are released and sounding ones retuned. Volume, pan, bank and program stay.
      control(channel, 64, 0);
      bend(channel, 8192);
      break;
    case 123: case 124: case 125: case 126: case 127:  // all notes off
      noteOff(channel, -1);  // as note-offs: the pedal holds them
      break;
    default:
      break;
  }
}

// The slot may still hold a sounding note, which the caller overwrites. A voice held by the pedal
// counts as not released. Zones of one note share an age, and among equals the earlier slot goes.
WavetableSynth::Voice& WavetableSynth::freeVoice() {
  Voice* chosen = nullptr;
  for (Voice& v : voices_) {
    if (!v.active) return v;
    // Released voices go first, the oldest of a kind first.
    if (chosen == nullptr || (v.released && !chosen->released) ||
        (v.released == chosen->released && v.age < chosen->age)) {
      chosen = &v;
    }
  }
  return *chosen;
}

void WavetableSynth::noteOn(int channel, int key, int velocity) {
  const Channel& c = channels_[channel];
  const SoundFontPreset& preset = bank_->choose(channel == kDrumChannel ? kPercussionBank : c.bank, c.program);
  SoundFontRegion regions[kMaxZones];
  int32_t n = bank_->regions(preset, key, velocity, regions, kMaxZones);
  for (int32_t i = 0; i < n; i++) {
    const SoundFontRegion& r = regions[i];
    const int32_t* g = r.gen;
    // A note in an exclusive class cuts off earlier notes of that class on its channel. This
    // note's own zones carry age ages_ + 1 and are spared.
    if (g[sf2gen::kExclusiveClass] != 0) {
      for (Voice& other : voices_) {
        if (other.active && other.channel == channel && other.exclusiveClass == g[sf2gen::kExclusiveClass] &&
            other.age != ages_ + 1) {
          // Raised before release, which returns early for a voice already released: such a voice
          // fades faster too. The larger rate is the quicker fade.
          other.releaseRate = std::max<int64_t>(other.releaseRate, 1000 * kUnit / kExclusiveFadeFrames);
          release(other);
          other.sustained = false;
        }
      }
    }
    Voice& v = freeVoice();
    v = Voice();
    v.active = true;
    v.channel = static_cast<uint8_t>(channel);
    v.key = static_cast<uint8_t>(key);
    v.age = ages_ + 1;
    // A zone may fix the key or velocity it sounds with; values out of range leave the played
    // ones. v.key stays the played key, since noteOff looks for that.
    int32_t soundKey = g[sf2gen::kKeynum] >= 0 && g[sf2gen::kKeynum] <= 127 ? g[sf2gen::kKeynum] : key;
    int32_t soundVelocity = g[sf2gen::kVelocity] >= 1 && g[sf2gen::kVelocity] <= 127 ? g[sf2gen::kVelocity] : velocity;
    v.mode = r.mode;
    v.looping = r.mode != 0;
    v.end = r.end;
    v.loopStart = r.loopStart;
    v.loopEnd = r.loopEnd;
    v.position = static_cast<uint64_t>(r.start) << 32;
    v.sampleRate = r.rate;
    // Key 72 on a sample rooted at 60 with a scale tuning of 100 gives 1200 cents, an octave up.
    v.cents = (soundKey - r.rootKey) * g[sf2gen::kScaleTuning] + g[sf2gen::kCoarseTune] * 100 + g[sf2gen::kFineTune] +
              r.correction;
    // Banks are voiced for hardware that applied 0.4 of the attenuation they give.
    v.attenuation = static_cast<int32_t>(std::clamp(g[sf2gen::kAttenuation], 0, kMaxAttenuation) * kUnit * 2 / 5 +
                                         curveAttenuation(soundVelocity));
    v.pan = std::clamp(g[sf2gen::kPan], -500, 500);
    v.exclusiveClass = g[sf2gen::kExclusiveClass];
    v.stage = kDelay;
    v.left = framesOf(g[sf2gen::kDelayVolEnv]);
    v.attackFrames = framesOf(g[sf2gen::kAttackVolEnv]);
    // Times scale by the distance from key 60: at key 72 a setting of 100 takes off 1200 timecents
    // and halves the hold.
    v.holdFrames = framesOf(g[sf2gen::kHoldVolEnv] + g[sf2gen::kKeyToVolEnvHold] * (60 - soundKey));
    v.decayRate = rateOf(g[sf2gen::kDecayVolEnv] + g[sf2gen::kKeyToVolEnvDecay] * (60 - soundKey));
    v.releaseRate = rateOf(g[sf2gen::kReleaseVolEnv]);
    v.sustain = std::clamp(g[sf2gen::kSustainVolEnv], 0, kMaxAttenuation) * kUnit;
    retune(v);
  }
  // Once per note, after the loop, so that its zones share one age.
  if (n > 0) ages_++;
}

void WavetableSynth::retune(Voice& v) {
  const Channel& c = channels_[v.channel];
  // 8192 is the centre: with a range of 200, a bend of 0 gives -200 cents and 16383 gives 199.
  int32_t bend = (c.bend - 8192) * c.bendRange / 8192;
  double ratio = std::exp2((v.cents + bend) / 1200.0) * v.sampleRate / kRate;
  // Sample frames per output frame in 32.32: an octave up at equal rates is 2 << 32. The cap
  // bounds the step.
  v.step = static_cast<uint64_t>(std::min(ratio, 64.0) * 4294967296.0);
}

// A key below 0: every key of the channel.
void WavetableSynth::noteOff(int channel, int key) {
  for (Voice& v : voices_) {
    if (!v.active || v.released || v.channel != channel || (key >= 0 && v.key != key)) continue;
    // With the pedal down the voice is just marked and its envelope runs on; control 64 releases
    // it later.
    if (channels_[channel].pedal) {
      v.sustained = true;
    } else {
      release(v);
    }
  }
}

void WavetableSynth::release(Voice& v) {
  v.sustained = false;
  if (v.released) return;
  v.released = true;
  if (v.mode == 3) v.looping = false;  // plays on to the sample's end
  // A note let go during its delay has not sounded, so it ends without a release.
  if (v.stage == kDelay) {
    v.stage = kDone;
    return;
  }
  // The attack is linear in amplitude, the release in centibels: half amplitude, 32768, becomes
  // about 60 cB. The floor of 1 avoids the logarithm of 0 and gives about 963 cB, already silent.
  if (v.stage == kAttack) {
    // The same loudness, now as an attenuation.
    double amp = std::max(v.attackAmp, 1) / 65536.0;
    v.level = static_cast<int64_t>(-200.0 * std::log10(amp) * kUnit);
  }
  v.stage = kRelease;
}

// Moves the envelope on by frames; true once the voice is silent for good.
bool WavetableSynth::stepEnvelope(Voice& v, int32_t frames) {
  while (frames > 0) {
    switch (v.stage) {
      case kDelay:
      case kAttack:
      case kHold: {
        int32_t take = std::min(frames, v.left);
        v.left -= take;
        frames -= take;
        if (v.stage == kAttack) {
          v.attackAmp = v.attackFrames == 0 ? 65536 : static_cast<int32_t>((v.attackFrames - v.left) * 65536LL / v.attackFrames);
        }
        if (v.left > 0) break;
        if (v.stage == kDelay) {
          v.stage = kAttack;
          v.left = v.attackFrames;
          v.attackAmp = v.attackFrames == 0 ? 65536 : 0;
        } else if (v.stage == kAttack) {
          v.stage = kHold;
          v.left = v.holdFrames;
        } else {
          v.stage = kDecay;
        }
        break;
      }
      case kDecay:
        v.level += v.decayRate * frames;
        frames = 0;
        if (v.level >= v.sustain) {
          v.level = v.sustain;
          v.stage = kSustain;
        }
        break;
      case kSustain:
        frames = 0;
        break;
      case kRelease:
        v.level += v.releaseRate * frames;
        frames = 0;
        break;
      default:
        return true;
    }
  }
  if (v.stage == kDelay) return false;
  // Sustain counts too: a voice resting at -96 dB or lower would otherwise hold its slot. Channel
  // volume is left out, so a muted channel's voices can come back.
  if (v.level >= kSilent && v.stage >= kDecay) v.stage = kDone;
  return v.stage == kDone;
}

// frames must lie in 1..kBlock: the mix buffers hold kBlock frames and the ramp divides by frames.
int32_t WavetableSynth::renderVoices(int16_t* out, int32_t frames, bool) {
  int32_t left[kBlock] = {}, right[kBlock] = {};
  const int16_t* data = bank_->samples();
  for (Voice& v : voices_) {
    if (!v.active) continue;
    // The envelope moves first, so the gains aim at the block's end. A finished voice plays this
    // one block more while its gains ramp to 0, which avoids a click.
    bool done = stepEnvelope(v, frames);
    int32_t targetL = 0, targetR = 0;
    if (!done && v.stage != kDelay) {
      const Channel& c = channels_[v.channel];
      int32_t amp = amplitudeOf((v.stage == kAttack ? 0 : v.level) + v.attenuation + c.attenuation);
      // Widened because 32768 * 65536 does not fit 32 bits.
      if (v.stage == kAttack) amp = static_cast<int32_t>(static_cast<int64_t>(amp) * v.attackAmp >> 16);
      // Channel pan shifts the zone's: 0 moves it by -500, 64 by nothing, 127 by 492. The final
      // 500 makes it a table index.
      int32_t pan = std::clamp(v.pan + (c.pan - 64) * 500 / 64, -500, 500) + 500;
      targetL = (amp * panGains()[2 * pan] >> 15) << 8;
      targetR = (amp * panGains()[2 * pan + 1] >> 15) << 8;
    }
    int32_t stepL = (targetL - v.gainL) / frames, stepR = (targetR - v.gainR) / frames;
    int32_t gainL = v.gainL, gainR = v.gainR;
    uint64_t position = v.position;
    bool ended = false;
    for (int32_t i = 0; i < frames; i++) {
      auto index = static_cast<uint32_t>(position >> 32);
      uint32_t next = index + 1;
      int32_t s0 = data[index];
      // The frame after the loop's last is its first, so interpolation crosses the seam; past the
      // sample's end it is 0.
      int32_t s1 = v.looping && next >= v.loopEnd ? data[v.loopStart] : next >= v.end ? 0 : data[next];
      // 15 bits of fraction, so that the largest difference, 65535, times 32767 still fits 32
      // bits.
      int32_t fraction = static_cast<int32_t>(position >> 17) & 0x7fff;
      int32_t sample = s0 + ((s1 - s0) * fraction >> 15);
      gainL += stepL;
      gainR += stepR;
      left[i] += sample * (gainL >> 8) >> 15;
      right[i] += sample * (gainR >> 8) >> 15;
      position += v.step;
      auto at = static_cast<uint32_t>(position >> 32);
      if (v.looping) {
        if (at >= v.loopEnd) {
          // The remainder, not one subtraction, since a step may be longer than the loop: in a
          // loop of 100..110, position 135 goes to 105.
          uint64_t length = static_cast<uint64_t>(v.loopEnd - v.loopStart) << 32;
          position = (static_cast<uint64_t>(v.loopStart) << 32) + (position - (static_cast<uint64_t>(v.loopEnd) << 32)) % length;
        }
      } else if (at >= v.end) {
        ended = true;
        break;
      }
    }
    v.position = position;
    // The exact target, not the ramp's last value: what the division dropped does not add up over
    // blocks.
    v.gainL = targetL;
    v.gainR = targetR;
    if (done || ended) v.active = false;
  }
  for (int32_t i = 0; i < frames; i++) {
    // Voices sum in 32 bits and are clipped once, here.
    out[2 * i] = static_cast<int16_t>(std::clamp(left[i], -32768, 32767));
    out[2 * i + 1] = static_cast<int16_t>(std::clamp(right[i], -32768, 32767));
  }
  return frames;
}

// The song is over: notes still sounding fade out with it.
void WavetableSynth::releaseAll() {
  for (Voice& v : voices_) {
    if (!v.active) continue;
    // 100 dB within kEndFadeMs, unless the voice's own release is faster.
    v.releaseRate = std::max<int64_t>(v.releaseRate, 1000 * kUnit / (kRate * kEndFadeMs / 1000));
    v.released = false;
    release(v);
  }
}

bool WavetableSynth::sounding() const {
  return std::any_of(voices_, voices_ + kVoices, [](const Voice& v) { return v.active; });
}

}  // namespace vylo::media
