// The output setting of the PCM players: a stand-in aplay (first on PATH)
// records how it was started and what the mix sent it; outputs that cannot work
// (a missing directory, an aplay that quits at once, an unknown setting)
// never fail playback.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "platform/pcm_mix.h"
#include "platform/pcm_output.h"
#include "tests/unit/media_test_support.h"

namespace vylo::testing {
namespace {

class MediaOutputSettingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    oldPath_ = path != nullptr ? path : "/usr/bin:/bin";
    bin_ = dir_.path() + "/bin";
    ASSERT_EQ(std::system(("mkdir -p '" + bin_ + "'").c_str()), 0);
    setenv("PATH", (bin_ + ":" + oldPath_).c_str(), 1);
    for (int i = 0; i < 4000; i++) samples_.push_back(static_cast<uint8_t>(i * 7));
    CPL_media_serviceStart();
  }
  void TearDown() override {
    CPL_media_serviceStop();
    setenv("PATH", oldPath_.c_str(), 1);
    unsetenv("VYLO_AUDIO");
    EXPECT_EQ(platform::livePcmOutputs(), 0);
  }
  void fakeAplay(const std::string& body) {
    std::ofstream(bin_ + "/aplay") << "#!/bin/sh\n" << body << "\n";
    ASSERT_EQ(std::system(("chmod +x '" + bin_ + "/aplay'").c_str()), 0);
  }
  // 16-bit stereo at 8000 Hz: 4000 bytes play in 125 ms.
  void playAll() {
    int32_t id = CPL_media_createPlayer(3, nullptr, 0);
    ASSERT_GT(id, 0);
    ASSERT_EQ(CPL_media_prefetch(3, id, 8000, 16, 2, nullptr, 0, &caller_.record), id);
    CPL_media_command(id, 3, 3, 0, nullptr);
    for (size_t at = 0; at < samples_.size(); at += 1001) {
      auto length = static_cast<int32_t>(std::min<size_t>(1001, samples_.size() - at));
      EXPECT_EQ(caller_.repeat([&](AsyncCallRecord* r) { return CPL_media_streamWrite(id, &samples_[at], length, 0, r); }),
                length);
    }
    EXPECT_EQ(caller_.repeat([&](AsyncCallRecord* r) { return CPL_media_command(id, 3, 12, 0, r); }), 1);
    EXPECT_EQ(CPL_media_command(id, 3, 7, 0, nullptr), 125);
    EXPECT_EQ(CPL_media_command(id, 3, 2, 0, nullptr), 0);
  }

  WavOutputDir dir_;
  std::string oldPath_, bin_;
  std::vector<uint8_t> samples_;
  TestCaller caller_;
};

// Two players one after the other: one aplay, started without a shell for
// the mix's format, gets both, each resampled from 8000 Hz (1000 frames make
// 2754 at 22050 Hz), with silence around them.
TEST_F(MediaOutputSettingTest, AlsaStartsOneAplayForAllPlayersWithoutAShell) {
  fakeAplay("echo \"$@\" >> '" + dir_.path() + "/args'\ncat > '" + dir_.path() + "/played'");
  setenv("VYLO_AUDIO", "alsa", 1);
  playAll();
  playAll();
  CPL_media_shutdown();  // the mixed output closes, and aplay reads to the end
  std::ifstream args(dir_.path() + "/args");
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(args, line)) lines.push_back(line);
  EXPECT_EQ(lines, std::vector<std::string>{"-q -t raw -f S16_LE -r 22050 -c 2 -B 80000 -"});
  std::vector<uint8_t> played = fileBytes(dir_.path() + "/played");
  int32_t sounding = 0;
  for (size_t i = 0; i + 3 < played.size(); i += 4) {
    if ((played[i] | played[i + 1] | played[i + 2] | played[i + 3]) != 0) sounding++;
  }
  EXPECT_NEAR(sounding, 2 * 2754, 4);
}

// The same two players mixed into one WAV file: the mix's format, both
// players' frames, and before the first sound the mix's lag (the time in
// between, when nothing played, is not in the file; a second sound that
// starts sooner than the lag after the first keeps that shorter spacing).
TEST_F(MediaOutputSettingTest, WavmixWritesEveryPlayerIntoOneFile) {
  std::string file = dir_.path() + "/mix.out";
  setenv("VYLO_AUDIO", ("wavmix:" + file).c_str(), 1);
  playAll();
  playAll();
  CPL_media_shutdown();
  std::vector<uint8_t> bytes = fileBytes(file);
  ASSERT_GE(bytes.size(), 44u);
  EXPECT_EQ(bytes[22] | bytes[23] << 8, 2) << "channels";
  EXPECT_EQ(bytes[24] | bytes[25] << 8 | bytes[26] << 16, 22050) << "rate";
  std::vector<uint8_t> played = wavData(file);
  int32_t sounding = 0;
  for (size_t i = 0; i + 3 < played.size(); i += 4) {
    if ((played[i] | played[i + 1] | played[i + 2] | played[i + 3]) != 0) sounding++;
  }
  EXPECT_NEAR(sounding, 2 * 2754, 4);
  EXPECT_GE(static_cast<int64_t>(played.size() / 4), 2 * 2754 + platform::PcmMix::kLagFrames);
  EXPECT_TRUE(dir_.files().empty()) << "no file of a player's own";
}

TEST_F(MediaOutputSettingTest, OutputsThatCannotWorkNeverFailPlayback) {
  fakeAplay("exit 1");
  for (const char* setting : {"alsa", "none", "wav:/nonexistent/directory", "speakers"}) {
    SCOPED_TRACE(setting);
    setenv("VYLO_AUDIO", setting, 1);
    playAll();
  }
  EXPECT_TRUE(dir_.files().empty());
}

}  // namespace
}  // namespace vylo::testing
