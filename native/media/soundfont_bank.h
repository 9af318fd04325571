// A SoundFont 2 bank read from memory: its presets by bank and program,
// their instruments' zones and the bank's 16-bit samples. Every offset
// and index of the file is checked while reading: a damaged bank is
// refused with the reason, and a zone whose sample bounds make no sense
// is left out rather than played; a bank where no zone of a preset plays a
// sample is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vylo::media {

// The generators the synthesizer reads, by their numbers in the format.
namespace sf2gen {
constexpr int kStartOffset = 0, kEndOffset = 1, kLoopStartOffset = 2, kLoopEndOffset = 3, kStartCoarse = 4;
constexpr int kEndCoarse = 12, kPan = 17;
constexpr int kDelayVolEnv = 33, kAttackVolEnv = 34, kHoldVolEnv = 35, kDecayVolEnv = 36, kSustainVolEnv = 37,
              kReleaseVolEnv = 38, kKeyToVolEnvHold = 39, kKeyToVolEnvDecay = 40;
constexpr int kInstrument = 41, kKeyRange = 43, kVelRange = 44, kLoopStartCoarse = 45, kKeynum = 46, kVelocity = 47;
constexpr int kAttenuation = 48, kLoopEndCoarse = 50, kCoarseTune = 51, kFineTune = 52, kSampleId = 53;
constexpr int kSampleModes = 54, kScaleTuning = 56, kExclusiveClass = 57, kRootKey = 58;
constexpr int kCount = 61;
}  // namespace sf2gen

struct SoundFontZone {
  int16_t amount[sf2gen::kCount] = {};
  uint64_t given = 0;  // bit n: generator n is set in this zone
  uint8_t keyLow = 0, keyHigh = 127, velLow = 0, velHigh = 127;
  int32_t link = -1;  // the instrument (preset zones) or the sample (instrument zones)
  bool has(int gen) const { return (given >> gen & 1) != 0; }
  bool covers(int key, int velocity) const {
    return key >= keyLow && key <= keyHigh && velocity >= velLow && velocity <= velHigh;
  }
};

struct SoundFontInstrument {
  std::string name;
  SoundFontZone global;
  std::vector<SoundFontZone> zones;
};

struct SoundFontPreset {
  std::string name;
  int32_t bank = 0, program = 0;
  SoundFontZone global;
  std::vector<SoundFontZone> zones;
};

struct SoundFontSample {
  std::string name;
  uint32_t start = 0, end = 0, loopStart = 0, loopEnd = 0;  // end and loopEnd: the first sample after
  uint32_t rate = 0;
  int32_t key = 60;
  int32_t correction = 0;  // cents
  bool usable = false;
};

// One sample zone that sounds for a key: its bounds in the bank's samples
// after the address offsets (checked: start < end, and a loop inside them
// or no loop), and every generator as the instrument sets it plus the
// preset's offset.
struct SoundFontRegion {
  uint32_t start = 0, end = 0, loopStart = 0, loopEnd = 0;
  int32_t mode = 0;  // 0 no loop, 1 loops, 3 loops until the key is released
  uint32_t rate = 0;
  int32_t rootKey = 60;
  int32_t correction = 0;
  int32_t gen[sf2gen::kCount] = {};
};

class SoundFontBank {
 public:
  // Null and *error set when the bytes are not a usable bank.
  static std::unique_ptr<SoundFontBank> read(const uint8_t* data, size_t length, std::string* error);

  const std::vector<SoundFontPreset>& presets() const { return presets_; }
  const std::vector<SoundFontSample>& sampleHeaders() const { return sampleHeaders_; }
  const int16_t* samples() const { return samples_.data(); }
  size_t sampleCount() const { return samples_.size(); }

  // The preset of exactly that bank and program, or null.
  const SoundFontPreset* preset(int32_t bank, int32_t program) const;
  // The preset a channel plays: that bank and program, else the same
  // program in bank 0 (for percussion, bank 128 program 0), else the first.
  const SoundFontPreset& choose(int32_t bank, int32_t program) const;
  // The zones of the preset that sound for the key at the velocity, at most max.
  int32_t regions(const SoundFontPreset& preset, int32_t key, int32_t velocity, SoundFontRegion* out,
                  int32_t max) const;

 private:
  // Some preset has a zone that plays a sample for some key and velocity.
  bool anyZoneSounds() const;
  bool region(const SoundFontZone& presetGlobal, const SoundFontZone& presetZone, const SoundFontInstrument& instrument,
              const SoundFontZone& zone, SoundFontRegion* out) const;

  std::vector<SoundFontPreset> presets_;  // sorted by bank, then program
  std::vector<SoundFontInstrument> instruments_;
  std::vector<SoundFontSample> sampleHeaders_;
  std::vector<int16_t> samples_;

  friend class SoundFontReader;
};

}  // namespace vylo::media
