// The SoundFont reader and the wavetable synthesizer over small banks the
// test writes: zones resolved from presets, instruments and their global
// zones; damaged banks refused with their reason, randomly damaged ones
// never crash; the standard curves of velocity, volume, expression and pan;
// the sustain pedal and the all-notes messages; pitch by key and bend;
// drums from bank 128; voice stealing. And which synthesizer a MIDI player
// gets: the named bank, the built-in one (said once) when it is not usable.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>

#include "native/media/midi_soundfont.h"
#include "native/media/wavetable_synth.h"
#include "tests/unit/media_test_support.h"
#include "tests/unit/soundfont_test_bank.h"

namespace vylo::testing {
namespace {

using media::MidiEvent;
using media::MidiSong;
using media::SoundFontBank;
using media::SoundFontRegion;
using media::WavetableSynth;
namespace gen = media::sf2gen;

// A constant sample makes the output level the gain itself: it can be read at one frame, whatever
// the pitch or phase.
constexpr int16_t kDc = 16000;

// Presets 0:0 a looped DC, 0:1 a ramp without loop, 0:2 zones layered over
// global zones, 128:0 a kit of one key that plays the ramp.
std::vector<uint8_t> tinyBank() {
  // 2000 equal values with the loop from 1000 to 2000, so a held note goes on at the same level
  // for as long as it sounds.
  BankSample dc{std::vector<int16_t>(2000, kDc), 1000, 2000};
  BankSample ramp;
  // The last value is 3999 * 8 = 31992, just inside 16 bits, so the ramp climbs evenly to its end.
  for (int i = 0; i < 4000; i++) ramp.data.push_back(static_cast<int16_t>(i * 8));
  // A zone is its generators and the index of the sample it plays; -1 names no sample and makes it
  // the global zone. Ranges hold the highest value in the upper byte and the lowest in the lower:
  // 0x3b00 is keys 0 to 59, 0x7f3c keys 60 to 127, 0x3f00 velocities 0 to 63 and 0x7f40 velocities
  // 64 to 127.
  std::vector<BankItem> instruments = {
      {"DC", 0, 0, {{{{gen::kSampleModes, 1}}, 0}}},
      {"Ramp", 0, 0, {{{}, 1}}},
      {"Layered", 0, 0,
       {{{{gen::kPan, -300}, {gen::kAttenuation, 50}}, -1},
        {{{gen::kKeyRange, 0x3b00}, {gen::kCoarseTune, 1}, {gen::kRootKey, 48}, {gen::kLoopStartOffset, 10},
          {gen::kSampleModes, 1}}, 0},
        {{{gen::kKeyRange, 0x7f3c}, {gen::kVelRange, 0x3f00}}, 1},
        {{{gen::kKeyRange, 0x7f3c}, {gen::kVelRange, 0x7f40}, {gen::kFineTune, 30}}, 1}}},
  };
  // Here the number after a zone's generators is the index of an instrument, again with -1 for the
  // global zone. 0x6400 covers keys 0 to 100, 0x7f65 keys 101 to 127, and 0x2424 key 36 alone.
  std::vector<BankItem> presets = {
      {"DC", 0, 0, {{{}, 0}}},
      {"Ramp", 0, 1, {{{}, 1}}},
      {"Layered", 0, 2,
       {{{{gen::kAttenuation, 100}, {gen::kCoarseTune, 2}}, -1},
        {{{gen::kKeyRange, 0x6400}}, 2},
        {{{gen::kKeyRange, 0x7f65}, {gen::kPan, 100}}, 2}}},
      {"Kit", 128, 0, {{{{gen::kKeyRange, 0x2424}}, 1}}},
  };
  return soundFontBank(presets, instruments, {dc, ramp});
}

std::shared_ptr<const SoundFontBank> readBank(const std::vector<uint8_t>& bytes, std::string* error) {
  return SoundFontBank::read(bytes.data(), bytes.size(), error);
}

// Where a chunk's body starts in the bank's bytes.
size_t chunkAt(const std::vector<uint8_t>& bytes, const char* id) {
  std::string text(bytes.begin(), bytes.end());
  // The body follows the four bytes of the id and the four of the size. The first match counts, so
  // the id must not turn up earlier in the bytes by chance.
  return text.find(id) + 8;
}

// The tiny bank with each sample header's end moved past the sample data.
std::vector<uint8_t> boundlessBank() {
  std::vector<uint8_t> b = tinyBank();
  size_t shdr = chunkAt(b, "shdr");
  // A sample header takes 46 bytes, with the start at byte 20 and the end at byte 24. Setting the
  // highest byte of the little-endian end to 0x40 moves it to 0x40000000 or beyond.
  for (size_t sample = 0; sample < 2; sample++) b[shdr + sample * 46 + 24 + 3] = 0x40;
  return b;
}

TEST(SoundFontBank, ZonesTakeTheInstrumentsValuesPlusThePresetsOffsets) {
  std::string error;
  auto bank = readBank(tinyBank(), &error);
  ASSERT_NE(bank, nullptr) << error;
  EXPECT_EQ(bank->presets().size(), 4u);
  const auto& layered = bank->choose(0, 2);
  EXPECT_EQ(layered.name, "Layered");
  uint32_t dcStart = bank->sampleHeaders()[0].start, rampStart = bank->sampleHeaders()[1].start;
  // Key 40 takes the first instrument zone: coarse tune 1 plus the preset's 2 is 3, attenuation 50
  // plus 100 is 150, and the loop starts at 1000 + 10. Key 70 takes the ramp, where velocity 30 or
  // 100 decides between a fine tune of 0 and 30. At key 110 the other preset zone adds its pan of
  // 100 to the instrument's -300, which gives -200.
  struct Row {
    int key, velocity;
    uint32_t start;
    int mode, rootKey, coarse, fine, pan, attenuation;
    uint32_t loopStart;
  } rows[] = {
      {40, 100, dcStart, 1, 48, 3, 0, -300, 150, dcStart + 1010},
      {70, 30, rampStart, 0, 60, 2, 0, -300, 150, rampStart},
      {70, 100, rampStart, 0, 60, 2, 30, -300, 150, rampStart},
      {110, 100, rampStart, 0, 60, 2, 30, -200, 150, rampStart},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.key);
    SoundFontRegion r[4];
    ASSERT_EQ(bank->regions(layered, row.key, row.velocity, r, 4), 1);
    EXPECT_EQ(r[0].start, row.start);
    EXPECT_EQ(r[0].mode, row.mode);
    EXPECT_EQ(r[0].rootKey, row.rootKey);
    EXPECT_EQ(r[0].gen[gen::kCoarseTune], row.coarse);
    EXPECT_EQ(r[0].gen[gen::kFineTune], row.fine);
    EXPECT_EQ(r[0].gen[gen::kPan], row.pan);
    EXPECT_EQ(r[0].gen[gen::kAttenuation], row.attenuation);
    EXPECT_EQ(r[0].loopStart, row.loopStart);
    EXPECT_EQ(r[0].gen[gen::kReleaseVolEnv], -12000) << "the default";
  }
  SoundFontRegion r[4];
  EXPECT_EQ(bank->regions(bank->choose(128, 0), 40, 100, r, 4), 0) << "the kit has key 36 only";
  // A preset the bank lacks is replaced: 128:7 by the kit, 5:1 by the same program of bank 0, and
  // 0:99 by preset 0:0.
  EXPECT_EQ(bank->choose(128, 7).name, "Kit");
  EXPECT_EQ(bank->choose(5, 1).name, "Ramp");
  EXPECT_EQ(bank->choose(0, 99).name, "DC");
}

TEST(SoundFontBank, DamagedBanksAreRefusedWithTheirReason) {
  std::vector<uint8_t> good = tinyBank();
  // Each row damages a copy of its own. Bytes are overwritten and not inserted, so offsets taken
  // from the good bank hold in the copy.
  auto with = [&](const std::function<void(std::vector<uint8_t>&)>& damage) {
    std::vector<uint8_t> b = good;
    damage(b);
    return b;
  };
  // Offsets into the tables below: a preset header is 38 bytes with its zone index at 24, an
  // instrument 22 bytes with its zone index at 20, a generator 4 bytes with its amount at 2. Five
  // bytes before a body is the last letter of the chunk's id, and two bytes before it the third
  // byte of its size.
  size_t phdr = chunkAt(good, "phdr"), igen = chunkAt(good, "igen"), inst = chunkAt(good, "inst");
  // The last two banks have sound tables and fail only once their zones are resolved: a start
  // offset of 4000 leaves nothing of 4000 samples, and keys 0 to 59 of the preset never meet keys
  // 60 to 127 of the instrument.
  struct Row {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* reason;
  } rows[] = {
      {"empty", {}, "not a RIFF file"},
      {"another form", with([](auto& b) { b[11] = 'x'; }), "not a SoundFont 2 bank"},
      {"cut in half", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2)),
       "shorter than its RIFF chunk says"},
      {"no sample data", with([&](auto& b) { b[chunkAt(good, "smpl") - 5] = 'X'; }), "no sample data"},
      {"no sample headers", with([&](auto& b) { b[chunkAt(good, "shdr") - 5] = 'X'; }), "no shdr chunk"},
      {"a preset's zones past the table", with([&](auto& b) { b[phdr + 38 + 24] = 200; }), "zones are out of range"},
      {"an instrument's zones going back", with([&](auto& b) { b[inst + 22 + 20] = 5; }), "instrument 1: its zones"},
      {"a zone's missing sample", with([&](auto& b) { b[igen + 2 * 4 + 2] = 9; }), "names a missing sample"},
      {"a chunk past its list", with([&](auto& b) { b[chunkAt(good, "pbag") - 2] = 0x7f; }), "runs past the end"},
      {"every sample past the data", boundlessBank(), "no playable sample"},
      {"every sample starting after its end", with([&](auto& b) {
         // The third byte of the start makes it at least 0x100000, that is 1048576, far behind the
         // end of samples a few thousand long.
         for (size_t sample = 0; sample < 2; sample++) b[chunkAt(good, "shdr") + sample * 46 + 20 + 2] = 0x10;
       }),
       "no playable sample"},
      {"a zone's start offset at its sample's end",
       soundFontBank({{"Ramp", 0, 0, {{{}, 0}}}}, {{"Ramp", 0, 0, {{{{gen::kStartOffset, 4000}}, 0}}}},
                     {{std::vector<int16_t>(4000, kDc)}}),
       "no preset leads to a playable sample"},
      {"zones of keys the instrument leaves out",
       soundFontBank({{"Low", 0, 0, {{{{gen::kKeyRange, 0x3b00}}, 0}}}},
                     {{"High", 0, 0, {{{{gen::kKeyRange, 0x7f3c}}, 0}}}}, {{std::vector<int16_t>(4000, kDc)}}),
       "no preset leads to a playable sample"},
  };
  for (const Row& row : rows) {
    std::string error;
    auto bank = readBank(row.bytes, &error);
    EXPECT_EQ(bank, nullptr) << row.what;
    EXPECT_NE(error.find(row.reason), std::string::npos) << row.what << ": " << error;
  }
  // A sample whose end lies past the data is left out; the rest of the bank plays.
  std::vector<uint8_t> bad = good;
  // The extra 46 skips the first header, so only the ramp's end is moved. Its preset can still be
  // chosen but yields no region, while the looped DC plays on.
  bad[chunkAt(good, "shdr") + 46 + 24 + 3] = 0x40;
  std::string error;
  auto bank = readBank(bad, &error);
  ASSERT_NE(bank, nullptr) << error;
  SoundFontRegion r[4];
  EXPECT_EQ(bank->regions(bank->choose(0, 1), 60, 100, r, 4), 0);
  EXPECT_EQ(bank->regions(bank->choose(0, 0), 60, 100, r, 4), 1);
}

// Event times and the duration are in microseconds: 100000 is 100 ms.
MidiSong songOf(std::vector<MidiEvent> events, int64_t durationMicros) {
  MidiSong song;
  song.events = std::move(events);
  song.durationMicros = durationMicros;
  return song;
}

std::vector<int16_t> renderAll(const MidiSong& song, std::shared_ptr<const SoundFontBank> bank, int64_t cap) {
  // The synthesizer is given the song's address, so the song has to outlive it; here both last
  // until the function returns.
  WavetableSynth synth(&song, std::move(bank));
  std::vector<int16_t> out;
  int16_t buffer[2 * 1024];
  int32_t n;
  // The cap counts frames, two values each, and is checked before each render, so the result can
  // exceed it by part of a block. It stops a song that would not end by itself.
  while (static_cast<int64_t>(out.size() / 2) < cap && (n = synth.render(buffer, 1024)) > 0) {
    out.insert(out.end(), buffer, buffer + 2 * n);
  }
  return out;
}

TEST(SoundFontBank, RandomlyDamagedBanksAreRefusedOrPlayNeverCrash) {
  std::vector<uint8_t> good = tinyBank();
  // The song reaches three presets: the DC on channel 0, the layered zones on channel 1 after a
  // program change, and the kit on channel 9. The pedal goes down before the note off and a bend
  // follows, so damaged values also meet those paths.
  MidiSong song = songOf({{0, 0x90, 60, 100}, {0, 0xc1, 2, 0}, {0, 0x91, 40, 100}, {0, 0x99, 36, 100},
                          {50000, 0xb0, 64, 127}, {60000, 0x80, 60, 0}, {80000, 0xe1, 0, 127}},
                         100000);
  std::mt19937 random(104);
  int read = 0;
  for (int i = 0; i < 1500; i++) {
    std::vector<uint8_t> b = good;
    // One to six bytes are overwritten, and a quarter of the banks are then cut to a random
    // length, which may be 0. The fixed seed repeats the same damage on each run.
    for (int n = 1 + static_cast<int>(random() % 6); n > 0; n--) b[random() % b.size()] = static_cast<uint8_t>(random());
    if (random() % 4 == 0) b.resize(random() % b.size());
    std::string error;
    auto bank = readBank(b, &error);
    if (bank == nullptr) {
      EXPECT_FALSE(error.empty());
      continue;
    }
    read++;
    // The song's 100 ms, 31 ms for the notes to fade and one block. The cap lies one frame above
    // this bound, so a render that runs too long shows up without hanging the test.
    int64_t bound = 100000LL * WavetableSynth::kRate / 1000000 + WavetableSynth::kRate * 31 / 1000 + WavetableSynth::kBlock;
    EXPECT_LE(static_cast<int64_t>(renderAll(song, bank, bound + 1).size() / 2), bound);
  }
  // Without this a reader that refused everything would pass.
  EXPECT_GT(read, 100) << "most damage lands in sample data and names";
}

class WavetableSynthTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    bank = readBank(tinyBank(), &error);
    ASSERT_NE(bank, nullptr) << error;
  }
  // One second of the events then a note of the key on the channel, held.
  std::vector<int16_t> note(std::vector<MidiEvent> leadIn, int channel, int key, int velocity,
                            std::vector<MidiEvent> after = {}) {
    // Events of the same time count in the order listed, so the lead-in's controllers and programs
    // are in force when the note starts at 0.
    std::vector<MidiEvent> events = std::move(leadIn);
    events.push_back({0, static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(key), static_cast<uint8_t>(velocity)});
    events.insert(events.end(), after.begin(), after.end());
    return renderAll(songOf(events, 1000000), bank, WavetableSynth::kRate * 2);
  }
  static double left(const std::vector<int16_t>& out, int64_t frame) {
    // Past the end of the output this answers 0, so a render that stopped early reads as silence.
    return static_cast<size_t>(2 * frame) < out.size() ? out[2 * frame] : 0;
  }
  std::shared_ptr<const SoundFontBank> bank;
};

TEST_F(WavetableSynthTest, VelocityVolumeExpressionAndPanFollowTheStandardCurves) {
  const MidiEvent full = {0, 0xb0, 7, 127};
  double base = left(note({full}, 0, 60, 127), 1000);
  // Centred, each side gets cos(45 degrees) = 0.707 of the sample: 16000 becomes about 11314.
  EXPECT_NEAR(base, kDc * std::cos(M_PI / 4), 2) << "full velocity and volume: the sample, centred";
  // Velocity, volume and expression act by their square: 64 of 127 gives 40 * log10(0.504) = -11.9
  // dB. Panned fully left, the left side rises from 0.707 to 1, which is 3 dB more.
  struct Row {
    const char* what;
    std::vector<MidiEvent> leadIn;
    int velocity;
    double decibels;
  } rows[] = {
      {"velocity 64", {full}, 64, 40 * std::log10(64 / 127.0)},
      {"volume 64", {{0, 0xb0, 7, 64}}, 127, 40 * std::log10(64 / 127.0)},
      {"expression 90", {full, {0, 0xb0, 11, 90}}, 127, 40 * std::log10(90 / 127.0)},
      {"panned left", {full, {0, 0xb0, 10, 0}}, 127, 20 * std::log10(std::sqrt(2.0))},
      {"default volume 100", {}, 127, 40 * std::log10(100 / 127.0)},
  };
  for (const Row& row : rows) {
    double level = left(note(row.leadIn, 0, 60, row.velocity), 1000);
    EXPECT_NEAR(20 * std::log10(level / base), row.decibels, 0.1) << row.what;
  }
}

TEST_F(WavetableSynthTest, ThePedalHoldsNotesAndTheAllNotesMessagesEndThem) {
  const int64_t kAt100Ms = 100000, kAt300Ms = 300000;
  // One look lies 150 ms after the events at 100 ms, the other 20 ms after the pedal is let go at
  // 300 ms. The default release of -12000 timecents is about 1 ms, so a released note is silent by
  // then.
  const int64_t kFrame250 = WavetableSynth::kRate / 4, kFrame320 = WavetableSynth::kRate * 32 / 100;
  struct Row {
    const char* what;
    std::vector<MidiEvent> events;
    bool soundsAt250, soundsAt320;
  } rows[] = {
      {"note off", {{kAt100Ms, 0x80, 60, 0}}, false, false},
      {"note off with the pedal down", {{0, 0xb0, 64, 127}, {kAt100Ms, 0x80, 60, 0}}, true, true},
      {"the pedal let go", {{0, 0xb0, 64, 127}, {kAt100Ms, 0x80, 60, 0}, {kAt300Ms, 0xb0, 64, 0}}, true, false},
      {"all notes off", {{kAt100Ms, 0xb0, 123, 0}}, false, false},
      {"all notes off with the pedal down", {{0, 0xb0, 64, 127}, {kAt100Ms, 0xb0, 123, 0}}, true, true},
      {"all sound off with the pedal down", {{0, 0xb0, 64, 127}, {kAt100Ms, 0xb0, 120, 0}}, false, false},
      {"another channel's note off", {{kAt100Ms, 0x81, 60, 0}}, true, true},
  };
  for (const Row& row : rows) {
    std::vector<int16_t> out = note({}, 0, 60, 127, row.events);
    // The looped DC never crosses zero, so a single frame of 0 is enough to tell that the note has
    // ended.
    EXPECT_EQ(left(out, kFrame250) != 0, row.soundsAt250) << row.what;
    EXPECT_EQ(left(out, kFrame320) != 0, row.soundsAt320) << row.what;
  }
}

TEST_F(WavetableSynthTest, PitchFollowsTheKeyTheTuningAndTheBend) {
  // The ramp read at the pitch's rate: its slope is the rate.
  auto slope = [&](std::vector<MidiEvent> leadIn, int key) {
    leadIn.insert(leadIn.begin(), {0, 0xc0, 1, 0});
    std::vector<int16_t> out = note(leadIn, 0, key, 127);
    // The difference of two frames cancels where the ramp began, and dividing by the base slope
    // later cancels the gain, which leaves the ratio of the pitches.
    return (left(out, 600) - left(out, 200)) / 400;
  };
  double base = slope({}, 60);
  // A bend of 0x7f, 0x7f is 16383, which is 8191 above the centre of 8192 and so just short of two
  // semitones; 0, 0 is the full two down. Controllers 101 and 100 select RPN 0 and controller 6
  // sets it: with a range of 12, the full bend down is an octave, ratio 0.5.
  struct Row {
    const char* what;
    std::vector<MidiEvent> leadIn;
    int key;
    double ratio;
  } rows[] = {
      {"an octave up", {}, 72, 2},
      {"a fifth down", {}, 53, std::exp2(-7 / 12.0)},
      {"bent up by the default two semitones", {{0, 0xe0, 0x7f, 0x7f}}, 60, std::exp2(2 * 8191 / 8192.0 / 12)},
      {"bent down", {{0, 0xe0, 0, 0}}, 60, std::exp2(-2 / 12.0)},
      {"a bend range of 12 set by RPN 0", {{0, 0xb0, 101, 0}, {0, 0xb0, 100, 0}, {0, 0xb0, 6, 12}, {0, 0xe0, 0, 0}},
       60, 0.5},
  };
  for (const Row& row : rows) EXPECT_NEAR(slope(row.leadIn, row.key) / base, row.ratio, 0.005) << row.what;
}

TEST_F(WavetableSynthTest, Channel10PlaysTheKitOfBank128) {
  // The ramp climbs between the two frames while the DC stays level. Key 36 reads the ramp two
  // octaves below its root key, at a quarter of the speed, and still gains more than 100.
  auto rises = [](const std::vector<int16_t>& out) { return left(out, 600) > left(out, 200) + 100; };
  EXPECT_TRUE(rises(note({}, 9, 36, 127))) << "the kit's key 36 plays the ramp";
  EXPECT_FALSE(rises(note({}, 0, 36, 127))) << "program 0 of bank 0 plays the DC";
  EXPECT_EQ(left(note({}, 9, 40, 127), 400), 0) << "the kit has no key 40";
  EXPECT_TRUE(rises(note({{0, 0xb9, 0, 5}, {0, 0xc9, 9, 0}}, 9, 36, 127))) << "any bank and program: the kit";
}

// Thirty-three notes at once: the first note's voice goes to the last, so
// the output is that of the thirty-two others.
TEST_F(WavetableSynthTest, TheThirtyThirdNoteTakesTheOldestVoice) {
  // The low volume keeps the sum from clipping: one note comes to about 43, thirty-two to about
  // 1400. At full volume they would pass the 16-bit limit, and the sum would no longer show the
  // number of voices.
  std::vector<MidiEvent> all = {{0, 0xb0, 7, 10}};
  for (int k = 0; k < 33; k++) all.push_back({0, 0x90, static_cast<uint8_t>(30 + k), 100});
  std::vector<MidiEvent> rest = all;
  // Index 0 is the volume message, so this removes the first note, key 30.
  rest.erase(rest.begin() + 1);
  std::vector<int16_t> a = renderAll(songOf(all, 200000), bank, 10000), b = renderAll(songOf(rest, 200000), bank, 10000);
  EXPECT_EQ(a, b);
  // The single note's level is rounded to a whole number, and that error is multiplied by 32,
  // hence the tolerance.
  EXPECT_NEAR(left(a, 1000), 32 * left(note({{0, 0xb0, 7, 10}}, 0, 60, 100), 1000), 32);
}

// Which synthesizer a MIDI player gets, told by its output's channels.
class MidiSoundFontChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override { CPL_media_serviceStart(); }
  void TearDown() override {
    CPL_media_serviceStop();
    unsetenv("VYLO_MIDI_SOUNDFONT");
  }
  // The built-in synthesizer opens its output with one channel and a bank with two, so the count
  // tells them apart. The player is closed without being played; the WAV header alone is read.
  int channelsOfAPlayer() {
    std::vector<uint8_t> file = midiFile(0, 1, 480, {{0x00, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0x00, 0xff, 0x2f, 0x00}});
    int32_t id = CPL_media_createPlayer(2, file.data(), static_cast<int32_t>(file.size()));
    EXPECT_GT(id, 0);
    CPL_media_command(id, 2, 2, 0, nullptr);
    std::vector<std::string> files = out.files();
    EXPECT_EQ(files.size(), 1u);
    if (files.empty()) return 0;
    std::vector<uint8_t> header = fileBytes(files[0]);
    // Removed so that the next player's file is again the only one listed.
    std::remove(files[0].c_str());
    // Byte 22 of a WAV header is the low byte of the channel count.
    return header.size() > 22 ? header[22] : 0;
  }
  WavOutputDir out;
};

TEST_F(MidiSoundFontChoiceTest, TheNamedBankElseTheBuiltInSynthesizerSaidOnce) {
  std::string tiny = out.path() + "/tiny.sf2", damaged = out.path() + "/damaged.sf2";
  std::string boundless = out.path() + "/boundless.sf2";
  std::vector<uint8_t> bytes = tinyBank(), noSample = boundlessBank();
  std::ofstream(tiny, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  // The first 100 bytes keep the RIFF size of the whole bank, so the file is shorter than it
  // claims.
  std::ofstream(damaged, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), 100);
  std::ofstream(boundless, std::ios::binary)
      .write(reinterpret_cast<const char*>(noSample.data()), static_cast<long>(noSample.size()));
  struct Row {
    std::string named;
    int channels;
    std::string said;
  } rows[] = {
      {tiny, 2, ""},
      {out.path() + "/missing.sf2", 1, "vylo: the MIDI SoundFont " + out.path() + "/missing.sf2 is not usable (No such file or directory); MIDI plays with the built-in synthesizer\n"},
      {damaged, 1, "vylo: the MIDI SoundFont " + damaged + " is not usable (the file is shorter than its RIFF chunk says); MIDI plays with the built-in synthesizer\n"},
      {boundless, 1, "vylo: the MIDI SoundFont " + boundless + " is not usable (no playable sample: each sample header has impossible bounds or rate, or names ROM data); MIDI plays with the built-in synthesizer\n"},
  };
  for (const Row& row : rows) {
    // Set before the players are created. Each row names another file, so each unusable one is
    // reported anew, but its second player adds nothing to stderr.
    setenv("VYLO_MIDI_SOUNDFONT", row.named.c_str(), 1);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(channelsOfAPlayer(), row.channels) << row.named;
    EXPECT_EQ(channelsOfAPlayer(), row.channels) << row.named;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), row.said) << "once for two players";
  }
  // Nothing named: the General MIDI bank set-up installs.
  unsetenv("VYLO_MIDI_SOUNDFONT");
  // Where that bank is not installed, nothing is checked here.
  if (std::ifstream("/usr/share/sounds/sf2/TimGM6mb.sf2").good()) {
    EXPECT_EQ(channelsOfAPlayer(), 2);
  }
}

}  // namespace
}  // namespace vylo::testing
