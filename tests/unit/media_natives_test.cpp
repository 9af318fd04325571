// The media natives: the service count and its event ring, the query table,
// creation by code and the player limit, commands on closed ids, shutdown
// with live players, end of media on channel 301, and the close race of a
// parked writer against command 2 with freed players poisoned.
#include <gtest/gtest.h>

#include <atomic>
#include <random>
#include <thread>

#include "platform/pcm_output.h"
#include "tests/unit/media_test_support.h"
#include "vm/event_ring.h"

namespace vylo::testing {
namespace {

// One A4 of 200 ms at the default tempo (480 ticks a quarter: 192 ticks).
const std::vector<uint8_t> kShortNote =
    midiFile(0, 1, 480, {{0x00, 0x90, 69, 100, 0x81, 0x40, 0x80, 69, 0, 0x00, 0xff, 0x2f, 0x00}});

class MediaNativesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    while (media::serviceCount() > 0) CPL_media_serviceStop();
    CPL_media_shutdown();
    EXPECT_EQ(platform::livePcmOutputs(), 0);
  }
  int32_t pcmPlayer() {
    int32_t id = CPL_media_createPlayer(3, nullptr, 0);
    EXPECT_EQ(CPL_media_prefetch(3, id, 8000, 8, 1, nullptr, 0, &caller.record), id);
    return id;
  }
  TestCaller caller;
};

TEST_F(MediaNativesTest, TwoStartsAndOneStopKeepTheServiceTheSecondStopShutsItDown) {
  EXPECT_EQ(CPL_media_serviceStart(), 0);
  EXPECT_EQ(CPL_media_serviceStart(), 0);
  NativeEventRing* ring = media::eventRing();
  ASSERT_NE(ring, nullptr);
  EXPECT_EQ(ring->priority, 10);
  EXPECT_EQ(ring->capacity, 48);
  int32_t a = pcmPlayer(), b = CPL_media_createPlayer(2, kShortNote.data(), static_cast<int32_t>(kShortNote.size()));
  EXPECT_GT(b, a);
  EXPECT_EQ(CPL_media_serviceStop(), 0);
  EXPECT_EQ(media::serviceCount(), 1);
  EXPECT_EQ(media::eventRing(), ring);
  EXPECT_EQ(media::livePlayers(), 2);
  EXPECT_EQ(CPL_media_serviceStop(), 0);
  EXPECT_EQ(media::serviceCount(), 0);
  EXPECT_EQ(media::eventRing(), nullptr);
  EXPECT_EQ(media::livePlayers(), 0);
  EXPECT_EQ(platform::livePcmOutputs(), 0);
  EXPECT_EQ(CPL_media_command(a, 3, 9, 0, nullptr), 0) << "a shut-down player's id is gone";
}

TEST_F(MediaNativesTest, QueryTable) {
  struct Row {
    int32_t code, property, answer;
  } rows[] = {{3, 205, 22048}, {2, 205, 2147483647}, {1, 205, 2147483647}, {3, 204, 1}, {2, 204, 0},
              {3, 202, 0},     {2, 200, 0},          {3, 203, 0},          {3, 206, 0}};
  for (const Row& row : rows) {
    EXPECT_EQ(CPL_media_query(row.code, row.property), row.answer) << row.code << " " << row.property;
  }
}

TEST_F(MediaNativesTest, CreationByCodeAndTheSeventeenthPlayer) {
  CPL_media_serviceStart();
  for (int32_t code : {1, 4, 5, 6, 0}) EXPECT_EQ(CPL_media_createPlayer(code, kShortNote.data(), 4), 0) << code;
  std::vector<uint8_t> notMidi = {'R', 'I', 'F', 'F', 0, 0, 0, 0};
  EXPECT_EQ(CPL_media_createPlayer(2, notMidi.data(), static_cast<int32_t>(notMidi.size())), 0);
  std::vector<int32_t> ids;
  for (int i = 0; i < 16; i++) ids.push_back(CPL_media_createPlayer(3, nullptr, 0));
  for (int32_t id : ids) EXPECT_GT(id, 0);
  EXPECT_EQ(CPL_media_createPlayer(3, nullptr, 0), 0) << "at most 16 live players";
  CPL_media_command(ids[0], 3, 2, 0, nullptr);
  int32_t again = CPL_media_createPlayer(3, nullptr, 0);
  EXPECT_GT(again, ids.back()) << "ids are not reused";
  EXPECT_EQ(CPL_media_shortMidiEvent(again, 0x90, 60, 100), again);
  EXPECT_EQ(CPL_media_longMidiEvent(again, kShortNote.data(), 0, 4), -1);
  EXPECT_EQ(CPL_media_filterMessage(nullptr, 957, 0, 0), 0);
  CPL_media_command(again, 3, 2, 0, nullptr);
  // PCM formats: 8 or 16 bits, 1 or 2 channels; a rate of 0 or less is 11025.
  struct Format {
    int32_t rate, bits, channels, answer;
  } formats[] = {{8000, 12, 1, -1}, {8000, 16, 3, -1}, {8000, 8, 0, -1}, {0, 16, 2, 0}, {-1, 8, 1, 0}};
  for (const Format& f : formats) {
    int32_t id = CPL_media_createPlayer(3, nullptr, 0);
    int32_t answer = CPL_media_prefetch(3, id, f.rate, f.bits, f.channels, nullptr, 0, &caller.record);
    EXPECT_EQ(answer, f.answer == 0 ? id : -1) << f.rate << " " << f.bits << " " << f.channels;
    CPL_media_command(id, 3, 2, 0, nullptr);
  }
}

TEST_F(MediaNativesTest, ClosedAndUnknownIdsAnswerZeroToCommandsAndMinusOneToWrites) {
  CPL_media_serviceStart();
  int32_t id = pcmPlayer();
  uint8_t chunk[100] = {};
  EXPECT_EQ(CPL_media_streamWrite(id, chunk, 100, 0, &caller.record), 100);
  EXPECT_EQ(CPL_media_command(id, 3, 2, 0, nullptr), 0);
  for (int32_t gone : {id, 0, -5, id + 1000}) {
    for (int32_t command = 1; command <= 13; command++) {
      EXPECT_EQ(CPL_media_command(gone, 3, command, 50, &caller.record), 0) << gone << " " << command;
    }
    EXPECT_EQ(CPL_media_streamWrite(gone, chunk, 100, 0, &caller.record), -1);
    EXPECT_EQ(CPL_media_prefetch(3, gone, 8000, 8, 1, chunk, 100, &caller.record), -1);
  }
  EXPECT_EQ(platform::livePcmOutputs(), 0);
}

TEST_F(MediaNativesTest, ShutdownWithLivePlayersWakesAParkedWriterAndClosesEveryOutput) {
  CPL_media_serviceStart();
  int32_t pcm = pcmPlayer();
  int32_t midi = CPL_media_createPlayer(2, kShortNote.data(), static_cast<int32_t>(kShortNote.size()));
  ASSERT_GT(midi, 0);
  uint8_t chunk[800] = {};
  EXPECT_EQ(CPL_media_streamWrite(pcm, chunk, 800, 0, &caller.record), 800);  // not playing: stays queued
  caller.record.words[async_word::kState] = async_state::kRunning;
  EXPECT_EQ(CPL_media_streamWrite(pcm, chunk, 800, 0, &caller.record), kAsyncPending);
  EXPECT_EQ(platform::livePcmOutputs(), 2);
  CPL_media_shutdown();
  EXPECT_TRUE(caller.waitForWake(0)) << "the parked writer was woken";
  EXPECT_EQ(CPL_media_streamWrite(pcm, chunk, 800, 0, &caller.record), -1);
  EXPECT_EQ(media::livePlayers(), 0);
  EXPECT_EQ(platform::livePcmOutputs(), 0);
  EXPECT_EQ(media::serviceCount(), 1) << "the service itself stays until its stop";
}

TEST_F(MediaNativesTest, EndOfMediaArrivesOnChannel301WithTheIdAsCode) {
  WavOutputDir out;
  CPL_media_serviceStart();
  int32_t id = CPL_media_createPlayer(2, kShortNote.data(), static_cast<int32_t>(kShortNote.size()));
  ASSERT_GT(id, 0);
  EXPECT_EQ(CPL_media_command(id, 2, 6, 0, nullptr), 200);
  EXPECT_EQ(CPL_media_command(id, 2, 3, 0, nullptr), 0);
  // A reader sees what was committed when it was made.
  for (int i = 0; i < 3000 && !RingReader(media::eventRing()).hasRecord(); i++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  RingReader reader(media::eventRing());
  ASSERT_TRUE(reader.hasRecord());
  std::vector<int32_t> record;
  for (int i = 0; i < 7; i++) record.push_back(reader.next());
  reader.commit();
  EXPECT_EQ(record, (std::vector<int32_t>{1, -1, 301, id, -3, 3, 0}));
  EXPECT_EQ(CPL_media_command(id, 2, 7, 0, nullptr), 200) << "the media time stops at the duration";
}

// A reader parked in streamWrite while another thread closes its player:
// the wake-up must come, the repeated call must find the id gone, and no
// callback may reach the deleted (poisoned) player.
TEST_F(MediaNativesTest, ClosingAPlayerUnderAParkedWriterTouchesNoFreedMemory) {
  CPL_media_serviceStart();
  media::poisonFreedPlayers(true);
  std::mt19937 random(1234);
  uint8_t chunk[64] = {};
  int rounds = 1000, parkedAtClose = 0, answeredGone = 0;
  for (int round = 0; round < rounds; round++) {
    int32_t id = pcmPlayer();
    ASSERT_GT(id, 0);
    CPL_media_command(id, 3, 3, 0, nullptr);  // playing: the audio thread completes chunks too
    std::atomic<int32_t> last{0};
    std::thread writer([&] {
      TestCaller own;
      int32_t answer = 0;
      for (int i = 0; i < 50 && answer >= 0; i++) {
        answer = own.repeat([&](AsyncCallRecord* r) { return CPL_media_streamWrite(id, chunk, 64, 0, r); });
      }
      last = answer;
    });
    std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
    parkedAtClose += media::livePlayers() > 0 ? 1 : 0;
    EXPECT_EQ(CPL_media_command(id, 3, 2, 0, nullptr), 0);
    writer.join();
    if (last == -1) answeredGone++;
    EXPECT_NE(last.load(), -999) << "a parked writer was never woken, round " << round;
  }
  EXPECT_EQ(media::freedPlayerTouches(), 0);
  EXPECT_EQ(media::livePlayers(), 0);
  EXPECT_GT(answeredGone, rounds / 2) << "most closes came while the writer was still writing";
  media::poisonFreedPlayers(false);
}

// A long call (a seek replaying 100,000 notes) on one thread while another
// closes the player: the player is deleted only when the seek returned.
// Every other round closes only once a seek has been answered, so that
// closes during a run of seeks happen however slow the machine is.
TEST_F(MediaNativesTest, ClosingAPlayerDuringALongCallWaitsForTheCall) {
  std::vector<uint8_t> track;
  for (int i = 0; i < 100000; i++) track.insert(track.end(), {0x01, 0x90, 60, 100, 0x01, 0x80, 60, 0});
  track.insert(track.end(), {0x00, 0xff, 0x2f, 0x00});
  std::vector<uint8_t> file = midiFile(0, 1, 480, {track});
  CPL_media_serviceStart();
  media::poisonFreedPlayers(true);
  std::mt19937 random(99);
  int answeredDuringClose = 0;
  for (int round = 0; round < 20; round++) {
    int32_t id = CPL_media_createPlayer(2, file.data(), static_cast<int32_t>(file.size()));
    ASSERT_GT(id, 0);
    int32_t end = CPL_media_command(id, 2, 6, 0, nullptr);
    std::atomic<int> seeks{0};
    std::atomic<bool> seeking{true};
    std::thread seeker([&] {
      while (CPL_media_command(id, 2, 8, end - static_cast<int32_t>(seeks % 7), nullptr) != 0) seeks++;
      seeking = false;
    });
    if (round % 2 == 0) {
      while (seeks == 0 && seeking) std::this_thread::yield();
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(random() % 40));
    EXPECT_EQ(CPL_media_command(id, 2, 2, 0, nullptr), 0);
    seeker.join();
    answeredDuringClose += seeks > 0 ? 1 : 0;
  }
  EXPECT_EQ(media::freedPlayerTouches(), 0);
  EXPECT_GE(answeredDuringClose, 10);
  media::poisonFreedPlayers(false);
}

}  // namespace
}  // namespace vylo::testing
