// One output for the process: a MIDI file (piano and a kick from the bank)
// and two noise effects, one at 22050 Hz mono and one at 11025 Hz stereo,
// started together through the media natives, reach one stand-in aplay as
// one stream in which every frame is the three sources' sum, saturated.
// They play on the driven clock, which a fourth player, playing with
// nothing queued, holds while the three are started, so that they start at
// one instant however far apart the calls ran. The test finds each start
// in the stream, then checks every frame of it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <thread>

#include "native/media/midi_soundfont.h"
#include "native/media/wavetable_synth.h"
#include "platform/pcm_output.h"
#include "tests/unit/media_test_support.h"
#include "vm/event_ring.h"

namespace vylo::testing {
namespace {

constexpr const char* kBank = "/usr/share/sounds/sf2/TimGM6mb.sf2";

struct Stereo {
  std::vector<int32_t> left, right;
  size_t size() const { return left.size(); }
};

std::vector<int16_t> noise(size_t count, uint32_t seed) {
  std::vector<int16_t> out;
  for (size_t i = 0; i < count; i++) {
    seed = seed * 1103515245u + 12345u;
    out.push_back(static_cast<int16_t>(static_cast<int32_t>(seed >> 16 & 0xffff) % 48001 - 24000));
  }
  return out;
}

std::vector<uint8_t> bytesOf(const std::vector<int16_t>& samples) {
  std::vector<uint8_t> out;
  for (int16_t s : samples) out.insert(out.end(), {static_cast<uint8_t>(s), static_cast<uint8_t>(s >> 8)});
  return out;
}

class MediaMixTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    oldPath_ = path != nullptr ? path : "/usr/bin:/bin";
    std::string bin = dir_.path() + "/bin";
    ASSERT_EQ(std::system(("mkdir -p '" + bin + "'").c_str()), 0);
    std::ofstream(bin + "/aplay") << "#!/bin/sh\necho \"$@\" >> '" << dir_.path() << "/args'\ncat > '" << dir_.path()
                                  << "/played'\n";
    ASSERT_EQ(std::system(("chmod +x '" + bin + "/aplay'").c_str()), 0);
    setenv("PATH", (bin + ":" + oldPath_).c_str(), 1);
    setenv("VYLO_AUDIO", "alsa", 1);
    setenv("VYLO_MIDI_SOUNDFONT", kBank, 1);
    CPL_media_serviceStart();
  }
  void TearDown() override {
    CPL_media_serviceStop();
    setenv("PATH", oldPath_.c_str(), 1);
    unsetenv("VYLO_MIDI_SOUNDFONT");
    EXPECT_EQ(platform::livePcmOutputs(), 0);
  }
  void waitForEndOfMedia() {
    for (int i = 0; i < 1500; i++) {
      RingReader reader(media::eventRing());
      if (reader.hasRecord()) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ADD_FAILURE() << "no end of media";
  }
  WavOutputDir dir_;  // its VYLO_AUDIO is replaced
  DrivenAudioClock clock_;
  std::string oldPath_;
  TestCaller caller_;
};

// The first offset at which the reference matches the stream, with the
// other sources already placed, over the reference's first sounding frames.
int64_t findStart(const Stereo& played, const Stereo& placed, const Stereo& reference) {
  size_t first = 0;
  while (first < reference.size() && reference.left[first] == 0) first++;
  for (size_t at = 0; at + reference.size() <= played.size(); at++) {
    bool match = true;
    for (size_t i = first; i < first + 64 && i < reference.size() && match; i++) {
      int32_t want = std::clamp(placed.left[at + i] + reference.left[i], -32768, 32767);
      match = std::abs(played.left[at + i] - want) <= 1;
    }
    if (match) return static_cast<int64_t>(at);
  }
  return -1;
}

// The reference's start found by correlation (for noise, which has a sharp peak).
int64_t correlate(const Stereo& played, const Stereo& reference) {
  size_t span = std::min<size_t>(reference.size(), 1024);
  int64_t best = -1, bestScore = 0;
  for (size_t at = 0; at + reference.size() <= played.size(); at++) {
    int64_t score = 0;
    for (size_t i = 0; i < span; i++) score += static_cast<int64_t>(reference.left[i]) * played.left[at + i];
    if (best < 0 || score > bestScore) best = static_cast<int64_t>(at), bestScore = score;
  }
  return best;
}

void place(Stereo* into, const Stereo& source, int64_t at) {
  for (size_t i = 0; i < source.size(); i++) {
    into->left[at + i] += source.left[i];
    into->right[at + i] += source.right[i];
  }
}

TEST_F(MediaMixTest, AMidiFileAndTwoEffectsStartedTogetherAddUpInOneAplay) {
  ASSERT_TRUE(std::ifstream(kBank).good()) << "set-up installs the bank";
  // Piano C4 and E4 and a kick for 0.5 s; the track ends at 0.6 s.
  std::vector<uint8_t> midi = midiFile(0, 1, 480, {{0x00, 0xc0, 0, 0x00, 0x90, 60, 100, 0x00, 0x90, 64, 100, 0x00, 0x99,
                                                    36, 110, 0x83, 0x60, 0x80, 60, 0, 0x00, 0x80, 64, 0, 0x00, 0x89, 36,
                                                    0, 0x60, 0xff, 0x2f, 0x00}});
  std::vector<int16_t> a = noise(22050 * 4 / 10, 1), b = noise(2 * 11025 * 3 / 10, 2);
  std::vector<uint8_t> aBytes = bytesOf(a), bBytes = bytesOf(b);

  int32_t music = CPL_media_createPlayer(2, midi.data(), static_cast<int32_t>(midi.size()));
  int32_t first = CPL_media_createPlayer(3, nullptr, 0), second = CPL_media_createPlayer(3, nullptr, 0);
  ASSERT_GT(music, 0);
  ASSERT_EQ(CPL_media_prefetch(3, first, 22050, 16, 1, aBytes.data(), static_cast<int32_t>(aBytes.size()),
                               &caller_.record), first);
  ASSERT_EQ(CPL_media_prefetch(3, second, 11025, 16, 2, bBytes.data(), static_cast<int32_t>(bBytes.size()),
                               &caller_.record), second);
  for (int32_t id : {first, second}) EXPECT_EQ(CPL_media_streamWrite(id, nullptr, 0, 1, &caller_.record), 0);
  int32_t holder = CPL_media_createPlayer(3, nullptr, 0);
  ASSERT_EQ(CPL_media_prefetch(3, holder, 22050, 16, 1, nullptr, 0, &caller_.record), holder);
  EXPECT_EQ(CPL_media_command(holder, 3, 3, 0, nullptr), 0);
  for (int32_t id : {music, first, second}) EXPECT_EQ(CPL_media_command(id, id == music ? 2 : 3, 3, 0, nullptr), 0);
  EXPECT_EQ(CPL_media_command(holder, 3, 4, 0, nullptr), 0);  // the clock goes on
  waitForEndOfMedia();
  for (int32_t id : {first, second}) {
    EXPECT_EQ(caller_.repeat([&](AsyncCallRecord* r) { return CPL_media_command(id, 3, 12, 0, r); }), 1);
  }
  for (int32_t id : {music, first, second, holder}) CPL_media_command(id, id == music ? 2 : 3, 2, 0, nullptr);
  CPL_media_shutdown();  // what the lanes hold is played, and aplay reads to the end

  std::vector<std::string> args;
  std::ifstream argsFile(dir_.path() + "/args");
  for (std::string line; std::getline(argsFile, line);) args.push_back(line);
  EXPECT_EQ(args, std::vector<std::string>{"-q -t raw -f S16_LE -r 22050 -c 2 -B 80000 -"}) << "one aplay";
  std::vector<uint8_t> raw = fileBytes(dir_.path() + "/played");
  Stereo played;
  for (size_t i = 0; i + 3 < raw.size(); i += 4) {
    played.left.push_back(static_cast<int16_t>(raw[i] | raw[i + 1] << 8));
    played.right.push_back(static_cast<int16_t>(raw[i + 2] | raw[i + 3] << 8));
  }

  // The sources as the mix takes them: the song rendered offline; the
  // first effect on both sides; the second at twice its rate, a new frame
  // halfway between each two of its frames.
  std::string error;
  auto bank = media::readSoundFontFile(kBank, &error);
  ASSERT_NE(bank, nullptr) << error;
  media::MidiSong song;
  ASSERT_EQ(media::readMidiFile(midi.data(), midi.size(), &song), "");
  media::WavetableSynth synth(&song, bank);
  Stereo m, x, y;
  int16_t buffer[2048];
  for (int32_t n; (n = synth.render(buffer, 1024)) > 0;) {
    for (int32_t i = 0; i < n; i++) m.left.push_back(buffer[2 * i]), m.right.push_back(buffer[2 * i + 1]);
  }
  for (int16_t s : a) x.left.push_back(s), x.right.push_back(s);
  for (size_t j = 0; j + 2 <= b.size(); j += 2) {
    for (int side = 0; side < 2; side++) {
      auto& out = side == 0 ? y.left : y.right;
      if (j > 0) out.push_back(b[j - 2 + side] + ((b[j + side] - b[j - 2 + side]) * 16384 >> 15));
      out.push_back(b[j + side]);
    }
  }

  ASSERT_GT(played.size(), m.size());
  int64_t atX = correlate(played, x), atY = correlate(played, y);
  Stereo placed{std::vector<int32_t>(played.size() + m.size()), std::vector<int32_t>(played.size() + m.size())};
  ASSERT_GE(atX, 0);
  ASSERT_GE(atY, 0);
  place(&placed, x, atX);
  place(&placed, y, atY);
  int64_t atM = findStart(played, placed, m);
  ASSERT_GE(atM, 0) << "the song is in the stream";
  place(&placed, m, atM);
  int64_t clipped = 0, wrong = 0;
  for (size_t f = 0; f < played.size(); f++) {
    for (int side = 0; side < 2; side++) {
      int32_t sum = side == 0 ? placed.left[f] : placed.right[f];
      int32_t got = side == 0 ? played.left[f] : played.right[f];
      clipped += sum != std::clamp(sum, -32768, 32767) ? 1 : 0;
      wrong += std::abs(got - std::clamp(sum, -32768, 32767)) > 1 ? 1 : 0;
    }
  }
  EXPECT_EQ(wrong, 0) << "every frame is the sum, within rounding: song at " << atM << ", effects at " << atX << " and "
                      << atY << " of " << played.size();
  EXPECT_GT(clipped, 1000) << "the loud effects together went past the limits, and were held there";
  int64_t end = std::max({atM + static_cast<int64_t>(m.size()), atX + static_cast<int64_t>(x.size()),
                          atY + static_cast<int64_t>(y.size())});
  EXPECT_LE(end, static_cast<int64_t>(played.size())) << "all of each source played";
}

}  // namespace
}  // namespace vylo::testing
