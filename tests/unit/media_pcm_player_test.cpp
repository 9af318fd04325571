// The PCM player through the media natives: tones made by sox streamed in
// the engines' odd 7349-byte chunks into the "wav:" output and measured by
// sox again; the parked second write; pause; volume; draining.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "platform/pcm_output.h"
#include "tests/unit/media_test_support.h"

namespace vylo::testing {
namespace {

using Clock = std::chrono::steady_clock;
// An odd length cuts frames of two bytes: 7349 bytes are 3674 frames and one byte, so the second
// chunk begins in the middle of a frame and the player has to join the halves.
constexpr int32_t kChunk = 7349;

struct Tone {
  int32_t rate, bits, channels;
};

class MediaPcmPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveTool("sox")) GTEST_SKIP() << "sox is not installed";
    CPL_media_serviceStart();
  }
  void TearDown() override {
    CPL_media_serviceStop();
    EXPECT_EQ(platform::livePcmOutputs(), 0);
  }

  // A 440 Hz sine of the given format, seconds long, made by sox.
  std::string makeTone(const Tone& t, double seconds) {
    // Only the rate is in the name, so a second tone of the same rate within one test would
    // overwrite the first.
    std::string path = out.path() + "/source-" + std::to_string(t.rate) + ".wav.src";
    std::string command = "sox -n -r " + std::to_string(t.rate) + " -b " + std::to_string(t.bits) + " -c " +
                          std::to_string(t.channels) + " -t wav '" + path + "' synth " + std::to_string(seconds) +
                          " sine 440 vol 0.5";
    EXPECT_EQ(std::system(command.c_str()), 0);
    return path;
  }

  int32_t openPlayer(const Tone& t) {
    int32_t id = CPL_media_createPlayer(3, nullptr, 0);
    EXPECT_GT(id, 0);
    EXPECT_EQ(CPL_media_prefetch(3, id, t.rate, t.bits, t.channels, nullptr, 0, &caller.record), id);
    return id;
  }

  // A write can answer kAsyncPending instead of a length and park the caller. The same call then
  // has to be made again after the wake-up, which is why it is handed over as a lambda.
  int32_t write(int32_t id, const uint8_t* data, int32_t length, int32_t end = 0) {
    return caller.repeat([&](AsyncCallRecord* r) { return CPL_media_streamWrite(id, data, length, end, r); });
  }

  void streamAll(int32_t id, const std::vector<uint8_t>& samples) {
    // One second at 11025 Hz, 16 bits, mono is 22050 bytes: three full chunks make 22047, and the
    // last write carries 3 bytes.
    for (size_t at = 0; at < samples.size(); at += kChunk) {
      auto length = static_cast<int32_t>(std::min<size_t>(kChunk, samples.size() - at));
      // A failed ASSERT leaves streamAll but not the test that called it; the end marker is then
      // not sent.
      ASSERT_EQ(write(id, samples.data() + at, length), length) << at;
    }
    EXPECT_EQ(write(id, nullptr, 0, 1), 0) << "the end marker";
  }

  int32_t drain(int32_t id) {
    return caller.repeat([&](AsyncCallRecord* r) {
      int32_t answer = CPL_media_command(id, 3, 12, 0, r);
      return answer;
    });
  }

  WavOutputDir out;
  TestCaller caller;
};

TEST_F(MediaPcmPlayerTest, AToneStreamedInOddChunksKeepsItsSoxFigures) {
  DrivenAudioClock clock;
  // Both formats have frames of two bytes, but an odd chunk cuts a 16-bit sample in two in the
  // first and parts left from right in the second.
  for (const Tone& t : {Tone{11025, 16, 1}, Tone{22050, 8, 2}}) {
    SCOPED_TRACE(std::to_string(t.bits) + " bits, " + std::to_string(t.channels) + " channels");
    std::string source = makeTone(t, 1.0);
    std::vector<uint8_t> samples = wavData(source);
    ASSERT_FALSE(samples.empty());
    // Counted after makeTone, as the source is written to the same directory; the player has to
    // add exactly one file.
    size_t before = out.files().size();
    int32_t id = openPlayer(t);
    EXPECT_EQ(CPL_media_command(id, 3, 3, 0, nullptr), 0);
    streamAll(id, samples);
    EXPECT_EQ(drain(id), 1);
    EXPECT_EQ(CPL_media_command(id, 3, 2, 0, nullptr), 0);
    ASSERT_EQ(out.files().size(), before + 1);
    std::string sink = out.files().back();
    EXPECT_EQ(wavData(sink), samples) << "every frame played once, none split";
    SoxFigures want = soxFigures(source), got = soxFigures(sink);
    // Equal bytes give equal figures, hence the exact comparisons. The frequency sox reports is an
    // estimate, so against the 440 asked for it gets 8 Hz of room.
    EXPECT_DOUBLE_EQ(got.length, want.length);
    EXPECT_DOUBLE_EQ(got.rms, want.rms);
    EXPECT_DOUBLE_EQ(got.peak, want.peak);
    EXPECT_DOUBLE_EQ(got.frequency, want.frequency);
    EXPECT_NEAR(got.frequency, 440, 8);
  }
}

TEST_F(MediaPcmPlayerTest, ASecondWriteParksUntilTheFirstChunkHasPlayed) {
  Tone t{11025, 16, 1};
  std::vector<uint8_t> samples = wavData(makeTone(t, 1.0));
  int32_t id = openPlayer(t);
  // The player has not been started yet, so this chunk stays queued and the second write finds it
  // still waiting.
  ASSERT_EQ(CPL_media_streamWrite(id, samples.data(), kChunk, 0, &caller.record), kChunk);
  // Read before the play command, so the measured wait cannot come out shorter than the time the
  // chunk took to play.
  auto start = Clock::now();
  CPL_media_command(id, 3, 3, 0, nullptr);
  caller.record.words[async_word::kState] = async_state::kRunning;
  EXPECT_EQ(CPL_media_streamWrite(id, samples.data() + kChunk, kChunk, 0, &caller.record), kAsyncPending);
  EXPECT_TRUE(caller.parked());
  ASSERT_TRUE(caller.waitForWake());
  auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
  // 7349 bytes at 22050 bytes a second: 333 ms; the whole frames of the chunk end 1 byte earlier.
  EXPECT_GE(waited, 330);
  EXPECT_EQ(CPL_media_streamWrite(id, samples.data() + kChunk, kChunk, 0, &caller.record), kChunk);
  EXPECT_EQ(CPL_media_command(id, 3, 2, 0, nullptr), 0);
}

TEST_F(MediaPcmPlayerTest, APauseHoldsTheMediaTimeAndLeavesNoGap) {
  DrivenAudioClock clock;
  Tone t{11025, 16, 1};
  std::vector<uint8_t> samples = wavData(makeTone(t, 0.8));
  size_t before = out.files().size();
  int32_t id = openPlayer(t);
  ASSERT_EQ(write(id, samples.data(), kChunk), kChunk);
  CPL_media_command(id, 3, 3, 0, nullptr);
  // Played past 100 ms, as the audio thread gets to it on a busy machine.
  while (CPL_media_command(id, 3, 7, 0, nullptr) <= 100) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_EQ(CPL_media_command(id, 3, 4, 0, nullptr), 0);
  int32_t paused = CPL_media_command(id, 3, 7, 0, nullptr);
  EXPECT_GT(paused, 100);
  EXPECT_LE(paused, 333) << "the first chunk is all that was written";
  // More than 100 of the chunk's 333 ms are gone, so less than 233 ms are left. Had the player run
  // on during these 300 ms, it would have reached the chunk's end and the media time would have
  // moved.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_EQ(CPL_media_command(id, 3, 7, 0, nullptr), paused) << "paused time does not count";
  CPL_media_command(id, 3, 3, 0, nullptr);
  for (size_t at = kChunk; at < samples.size(); at += kChunk) {
    auto length = static_cast<int32_t>(std::min<size_t>(kChunk, samples.size() - at));
    ASSERT_EQ(write(id, samples.data() + at, length), length);
  }
  EXPECT_EQ(drain(id), 1);
  // Whole frames times 1000 over the rate: 0.8 s is 8820 frames, which gives 800 ms. The 300 ms of
  // pause are not in it.
  EXPECT_EQ(CPL_media_command(id, 3, 7, 0, nullptr), static_cast<int32_t>(samples.size() / 2 * 1000 / 11025));
  CPL_media_command(id, 3, 2, 0, nullptr);
  ASSERT_EQ(out.files().size(), before + 1);
  EXPECT_EQ(wavData(out.files().back()), samples) << "the output runs on across the pause";
}

TEST_F(MediaPcmPlayerTest, VolumeFiftyLowersTheLevelBySixDecibels) {
  DrivenAudioClock clock;
  Tone t{11025, 16, 1};
  std::string source = makeTone(t, 0.5);
  std::vector<uint8_t> samples = wavData(source);
  size_t before = out.files().size();
  int32_t id = openPlayer(t);
  EXPECT_EQ(CPL_media_command(id, 3, 10, 50, nullptr), 50);
  EXPECT_EQ(CPL_media_command(id, 3, 9, 0, nullptr), 50);
  CPL_media_command(id, 3, 3, 0, nullptr);
  streamAll(id, samples);
  EXPECT_EQ(drain(id), 1);
  EXPECT_EQ(drain(id), 1) << "nothing queued: drained at once";
  CPL_media_command(id, 3, 2, 0, nullptr);
  ASSERT_EQ(out.files().size(), before + 1);
  // Half the amplitude is 20 * log10(0.5) = -6.02 dB. Dividing by the source's rms cancels the
  // tone's own level.
  double change = 20 * std::log10(soxFigures(out.files().back()).rms / soxFigures(source).rms);
  EXPECT_NEAR(change, -6.0, 0.2);
}

std::vector<int32_t> leftSide(const std::vector<uint8_t>& stereo16) {
  std::vector<int32_t> left;
  for (size_t i = 0; i + 3 < stereo16.size(); i += 4) left.push_back(static_cast<int16_t>(stereo16[i] | stereo16[i + 1] << 8));
  return left;
}

// Under the driven clock a player whose writer is slow holds the clock, so
// another player mixed with it neither runs ahead nor leaves it a gap: in
// the mixed file the noise sits whole on the other's steady level, and each
// media time is what was played.
TEST_F(MediaPcmPlayerTest, UnderTheDrivenClockASlowWriterLeavesNoGapInTheMix) {
  DrivenAudioClock clock;
  std::string mix = out.path() + "/mix.wav";
  setenv("VYLO_AUDIO", ("wavmix:" + mix).c_str(), 1);
  Tone t{22050, 16, 1};
  std::vector<uint8_t> noise, level;
  uint32_t seed = 7;
  for (int i = 0; i < 22050 / 2; i++) {
    seed = seed * 1103515245u + 12345u;
    // The values lie between -8000 and 8000, so on top of the level of 1000 the sum stays between
    // -7000 and 9000, well inside 16 bits.
    auto v = static_cast<int16_t>(static_cast<int32_t>(seed >> 16 & 0xffff) % 16001 - 8000);
    noise.insert(noise.end(), {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8)});
  }
  // Two seconds of level against half a second of noise, so that the level lasts under the whole
  // of the noise.
  for (int i = 0; i < 22050 * 2; i++) level.insert(level.end(), {0xe8, 0x03});  // 1000
  int32_t slow = openPlayer(t), steady = openPlayer(t);
  ASSERT_EQ(write(steady, level.data(), static_cast<int32_t>(level.size())), static_cast<int32_t>(level.size()));
  CPL_media_command(slow, 3, 3, 0, nullptr);  // playing with nothing queued: the clock waits
  CPL_media_command(steady, 3, 3, 0, nullptr);
  constexpr int32_t kPiece = 441 * 2;  // 20 ms
  // The noise is 11025 frames or 22050 bytes, exactly 25 pieces of 882 bytes, so the fixed length
  // does not read past its end.
  for (size_t at = 0; at < noise.size(); at += kPiece) {
    ASSERT_EQ(write(slow, noise.data() + at, kPiece), kPiece);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));  // a writer slower than the clock
  }
  EXPECT_EQ(drain(slow), 1);
  EXPECT_EQ(CPL_media_command(slow, 3, 7, 0, nullptr), 500) << "the media time is what was played";
  EXPECT_GE(CPL_media_command(steady, 3, 7, 0, nullptr), 500);
  for (int32_t id : {slow, steady}) CPL_media_command(id, 3, 2, 0, nullptr);
  CPL_media_shutdown();
  setenv("VYLO_AUDIO", ("wav:" + out.path()).c_str(), 1);

  // The players have the mix's rate of 22050 Hz, so frames can be compared one to one without
  // resampling.
  std::vector<int32_t> played = leftSide(wavData(mix));
  std::vector<int32_t> want;
  for (size_t i = 0; i + 1 < noise.size(); i += 2) want.push_back(static_cast<int16_t>(noise[i] | noise[i + 1] << 8) + 1000);
  auto startsAt = [&](size_t at) {
    for (size_t i = 0; i < 64; i++) {
      if (played[at + i] != want[i]) return false;
    }
    return true;
  };
  // The noise does not start at a known frame, so it is found by its first 64 values. The bound on
  // start also keeps startsAt inside played.
  size_t start = 0;
  while (start + want.size() <= played.size() && !startsAt(start)) start++;
  ASSERT_LE(start + want.size(), played.size()) << "the noise is in the mix";
  size_t wrong = 0;
  // A gap would shift what follows it against want, and the random values would then differ almost
  // everywhere. A difference of 1 is let through as rounding.
  for (size_t i = 0; i < want.size(); i++) wrong += std::abs(played[start + i] - want[i]) > 1 ? 1 : 0;
  EXPECT_EQ(wrong, 0u) << "every frame of the noise on the level, from frame " << start;
}

}  // namespace
}  // namespace vylo::testing
