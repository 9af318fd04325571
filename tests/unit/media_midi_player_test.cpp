// The MIDI player: files made by Debian's csvmidi and abc2midi, played
// through the media natives into the "wav:" output and measured by sox; the
// reader's timing of tempo changes, SMPTE division, running status and
// format-1 tracks; hostile files.
#include <gtest/gtest.h>

#include <cmath>
#include <thread>

#include "native/media/midi_file.h"
#include "native/media/midi_synth.h"
#include "platform/pcm_output.h"
#include "tests/unit/media_test_support.h"
#include "vm/event_ring.h"

namespace vylo::testing {
namespace {

using media::MidiSong;
using media::MidiSynth;

// A fixture made into a MIDI file by the tool its source needs.
std::vector<uint8_t> fixtureMidi(const std::string& name, const std::string& scratch) {
  std::string source = std::string(VYLO_MEDIA_FIXTURES) + "/" + name;
  std::string made = scratch + "/" + name + ".mid";
  bool abc = name.size() > 4 && name.substr(name.size() - 4) == ".abc";
  std::string command = abc ? "abc2midi '" + source + "' -o '" + made + "' >/dev/null 2>&1"
                            : "csvmidi '" + source + "' '" + made + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return fileBytes(made);
}

class MediaMidiPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!haveTool("csvmidi") || !haveTool("abc2midi") || !haveTool("sox")) GTEST_SKIP() << "midicsv, abcmidi or sox missing";
    CPL_media_serviceStart();
  }
  void TearDown() override {
    CPL_media_serviceStop();
    EXPECT_EQ(platform::livePcmOutputs(), 0);
  }
  int32_t create(const std::vector<uint8_t>& file) {
    return CPL_media_createPlayer(2, file.data(), static_cast<int32_t>(file.size()));
  }
  // Plays the test's one player to the end of media; its output's file once closed.
  std::string playToEnd(int32_t id) {
    EXPECT_EQ(CPL_media_command(id, 2, 3, 0, nullptr), 0);
    bool ended = false;
    for (int i = 0; i < 1500 && !ended; i++) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      RingReader reader(media::eventRing());
      if (reader.hasRecord()) {
        int32_t words[7];
        for (int32_t& w : words) w = reader.next();
        reader.commit();
        EXPECT_EQ(words[2], 301);
        EXPECT_EQ(words[3], id) << "the id is the event's code";
        EXPECT_EQ(words[5], 3);
        EXPECT_EQ(words[6], 0);
        ended = true;
      }
    }
    EXPECT_TRUE(ended) << "no end of media";
    EXPECT_EQ(CPL_media_command(id, 2, 2, 0, nullptr), 0);
    EXPECT_EQ(out.files().size(), 1u) << "one player, one output";
    return out.files().empty() ? "" : out.files().back();
  }
  WavOutputDir out;
  DrivenAudioClock clock;
};

// Seconds up to the last frame that is not silent (16-bit, mono or stereo:
// the built-in synthesizer's output or the SoundFont synthesizer's).
double audibleSeconds(const std::string& wav) {
  std::vector<uint8_t> data = wavData(wav);
  std::vector<uint8_t> header = fileBytes(wav);
  size_t frameBytes = header.size() > 22 && header[22] == 2 ? 4 : 2;
  size_t last = 0;
  for (size_t i = 0; i + 1 < data.size(); i += 2) {
    if (data[i] != 0 || data[i + 1] != 0) last = i / frameBytes + 1;
  }
  return static_cast<double>(last) / MidiSynth::kRate;
}

TEST_F(MediaMidiPlayerTest, AHeldA4SoundsAt440HzForTwoSecondsAndItsRelease) {
  int32_t id = create(fixtureMidi("held_a4.csv", out.path()));
  ASSERT_GT(id, 0);
  EXPECT_EQ(CPL_media_command(id, 2, 6, 0, nullptr), 2000);
  SoxFigures f = soxFigures(playToEnd(id));
  double bin = MidiSynth::kRate / 4096.0;  // sox's spectrum lines
  EXPECT_NEAR(f.frequency, 440, bin);
  EXPECT_GE(f.length, 2.0);
  EXPECT_LT(f.length, 2.05) << "the release takes under 50 ms";
}

TEST_F(MediaMidiPlayerTest, EightQuartersAtQ120LastFourSeconds) {
  std::vector<uint8_t> file = fixtureMidi("eight_quarters.abc", out.path());
  MidiSong song;
  ASSERT_EQ(media::readMidiFile(file.data(), file.size(), &song), "");
  ASSERT_EQ(song.events.back().status & 0xf0, 0x80);
  EXPECT_EQ(song.events.back().micros, 4000000) << "the last note ends at 4.0 s";
  int32_t id = create(file);
  ASSERT_GT(id, 0);
  EXPECT_EQ(CPL_media_command(id, 2, 6, 0, nullptr), song.durationMicros / 1000) << "the track's end";
  double heard = audibleSeconds(playToEnd(id));
  EXPECT_GE(heard, 4.0);
  EXPECT_LT(heard, 4.05);
}

TEST_F(MediaMidiPlayerTest, SetMediaTimeReplaysSilentlyAndPlaysTheRest) {
  int32_t id = create(fixtureMidi("held_a4.csv", out.path()));
  ASSERT_GT(id, 0);
  EXPECT_EQ(CPL_media_command(id, 2, 8, 1000, nullptr), 1000);
  EXPECT_EQ(CPL_media_command(id, 2, 7, 0, nullptr), 1000);
  EXPECT_EQ(CPL_media_command(id, 2, 8, 99999, nullptr), 2000) << "clamped to the duration";
  EXPECT_EQ(CPL_media_command(id, 2, 8, 1000, nullptr), 1000);
  SoxFigures f = soxFigures(playToEnd(id));
  // The note began before 1 s: replayed silently, so the rest is silence
  // and the output ends with the song.
  EXPECT_GE(f.length, 1.0);
  EXPECT_LT(f.length, 1.05);
  EXPECT_EQ(f.peak, 0);
}

TEST(MidiFileReader, TimingOfTempoChangesDivisionsRunningStatusAndTracks) {
  if (!haveTool("csvmidi")) GTEST_SKIP() << "midicsv missing";
  WavOutputDir scratch;
  // SMPTE 25 frames of 40 ticks: a tick is 1 ms.
  std::vector<uint8_t> smpte = midiFile(0, 1, 0xe728, {{0x00, 0x90, 60, 100, 0x83, 0x74, 0x80, 60, 0, 0x81, 0x7a, 0xff,
                                                      0x2f, 0x00}});
  // Running status after a note-on, also across a delta; velocity 0 ends a note.
  std::vector<uint8_t> running = midiFile(0, 1, 480, {{0x00, 0x90, 60, 100, 0x00, 64, 100, 0x83, 0x60, 60, 0, 0x00, 64,
                                                       0, 0x00, 0xff, 0x2f, 0x00}});
  struct Row {
    const char* what;
    std::vector<uint8_t> file;
    int64_t durationMs;
    std::vector<std::pair<int64_t, int>> events;  // ms, status
  } rows[] = {
      {"tempo change", fixtureMidi("tempo_change.csv", scratch.path()), 3000, {{0, 0x90}, {3000, 0x80}}},
      {"three tracks", fixtureMidi("three_tracks.csv", scratch.path()), 2400,
       {{0, 0x90}, {0, 0x90}, {600, 0x91}, {600, 0xb1}, {1200, 0x80}, {1200, 0x80}, {1200, 0xe1},
        {2400, 0x81}, {2400, 0x99}}},
      {"SMPTE division", smpte, 750, {{0, 0x90}, {500, 0x80}}},
      {"running status", running, 500, {{0, 0x90}, {0, 0x90}, {500, 0x90}, {500, 0x90}}},
  };
  for (const Row& row : rows) {
    MidiSong song;
    ASSERT_EQ(media::readMidiFile(row.file.data(), row.file.size(), &song), "") << row.what;
    EXPECT_EQ(song.durationMicros / 1000, row.durationMs) << row.what;
    std::vector<std::pair<int64_t, int>> got;
    for (const auto& e : song.events) got.emplace_back(e.micros / 1000, e.status);
    EXPECT_EQ(got, row.events) << row.what;
  }
}

// Offline: every sample the synthesizer makes for a song.
int64_t renderedSamples(const MidiSong& song, int64_t cap) {
  MidiSynth synth(&song);
  int16_t buffer[4096];
  int64_t total = 0;
  int32_t n;
  while (total < cap && (n = synth.render(buffer, 4096)) > 0) total += n;
  return total;
}

TEST(MidiFileReader, HostileFilesFailAtCreationOrPlayBoundedOutput) {
  std::vector<uint8_t> note = {0x00, 0x90, 69, 100, 0x83, 0x60, 0x80, 69, 0, 0x00, 0xff, 0x2f, 0x00};
  std::vector<uint8_t> good = midiFile(0, 1, 480, {note});
  std::vector<uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size()) - 6);
  std::vector<uint8_t> pastEnd = good;
  pastEnd[21] += 100;  // the track's length
  struct Row {
    const char* what;
    std::vector<uint8_t> file;
    bool plays;
  } rows[] = {
      {"good", good, true},
      {"truncated", truncated, false},
      {"track length past the end", pastEnd, false},
      {"5-byte delta", midiFile(0, 1, 480, {{0x81, 0x81, 0x81, 0x81, 0x00, 0x90, 60, 100}}), false},
      {"division 0", midiFile(0, 1, 0, {note}), false},
      {"notes never released", midiFile(0, 1, 480, {{0x00, 0x90, 60, 100, 0x00, 0x91, 64, 100, 0x87, 0x40, 0xff, 0x2f,
                                                     0x00}}), true},
      {"65535 tracks declared, one present", midiFile(1, 65535, 480, {note}), true},
      {"65535 tracks declared, none present", midiFile(1, 65535, 480, {}), false},
      {"meta length past the end", midiFile(0, 1, 480, {{0x00, 0xff, 0x01, 0x7f, 'a'}}), false},
      {"data byte without a status", midiFile(0, 1, 480, {{0x00, 60, 100}}), false},
      {"huge delta: longer than an hour", midiFile(0, 1, 1, {{0x8f, 0xff, 0xff, 0x7f, 0x90, 60, 100}}), false},
      {"format 2", midiFile(2, 1, 480, {note}), false},
      {"empty", {}, false},
  };
  CPL_media_serviceStart();
  for (const Row& row : rows) {
    int32_t id = CPL_media_createPlayer(2, row.file.data(), static_cast<int32_t>(row.file.size()));
    EXPECT_EQ(id > 0, row.plays) << row.what;
    if (id > 0) CPL_media_command(id, 2, 2, 0, nullptr);
    MidiSong song;
    if (!media::readMidiFile(row.file.data(), row.file.size(), &song).empty()) continue;
    int64_t bound = MidiSynth::sampleAt(song.durationMicros) + MidiSynth::kDrumSamples + 1;
    EXPECT_LE(renderedSamples(song, bound + 1), bound) << row.what;
  }
  CPL_media_serviceStop();
}

}  // namespace
}  // namespace vylo::testing

namespace vylo::testing {
namespace {

// One song rendered offline into a WAV file of the scratch directory.
std::string renderToWav(const std::vector<uint8_t>& file, const std::string& dir, int sequence) {
  MidiSong song;
  EXPECT_EQ(media::readMidiFile(file.data(), file.size(), &song), "");
  platform::PcmFormat format{MidiSynth::kRate, 16, 1};
  auto sink = platform::openPcmSink("wav:" + dir, sequence, 2, format);
  MidiSynth synth(&song);
  int16_t buffer[1024];
  int32_t n;
  while ((n = synth.render(buffer, 1024)) > 0) sink->write(reinterpret_cast<uint8_t*>(buffer), n * 2u);
  return dir + "/" + std::to_string(sequence) + "-2.wav";
}

TEST(MidiSynthesizer, VelocityChannelVolumePitchBendAndDrums) {
  if (!haveTool("sox")) GTEST_SKIP() << "sox missing";
  WavOutputDir scratch;
  // One second of a note (480 ticks a quarter, 500 ms a quarter), after the lead-in events.
  auto song = [](std::vector<uint8_t> leadIn, uint8_t channel, uint8_t note, uint8_t velocity) {
    std::vector<uint8_t> track = std::move(leadIn);
    uint8_t on = static_cast<uint8_t>(0x90 | channel), off = static_cast<uint8_t>(0x80 | channel);
    track.insert(track.end(), {0x00, on, note, velocity, 0x87, 0x40, off, note, 0, 0x00, 0xff, 0x2f, 0x00});
    return midiFile(0, 1, 480, {track});
  };
  struct Row {
    const char* what;
    std::vector<uint8_t> file;
    double frequency;    // 0: not checked
    double decibels;     // RMS against the plain A4
    double maxSeconds;   // length of the output
    // (controller 7 starts at 100)
  } rows[] = {
      {"plain A4", song({}, 0, 69, 127), 440, 0, 1.05},
      {"velocity 64", song({}, 0, 69, 64), 440, 20 * std::log10(64.0 / 127), 1.05},
      {"controller 7 at 64", song({0x00, 0xb0, 7, 64}, 0, 69, 127), 440, 20 * std::log10(64.0 / 100), 1.05},
      {"bend up a semitone", song({0x00, 0xe0, 0x00, 0x60}, 0, 69, 127), 466.16, 0, 1.05},
      {"E5 on channel 2", song({}, 1, 76, 127), 659.26, 0, 1.05},
      {"a drum on channel 10", song({}, 9, 38, 127), 0, -100, 1.0},
  };
  double plainRms = 0;
  int sequence = 0;
  for (const Row& row : rows) {
    SoxFigures f = soxFigures(renderToWav(row.file, scratch.path(), ++sequence));
    if (plainRms == 0) plainRms = f.rms;
    if (row.frequency > 0) {
      EXPECT_NEAR(f.frequency, row.frequency, MidiSynth::kRate / 4096.0) << row.what;
    }
    if (row.decibels > -100) {
      EXPECT_NEAR(20 * std::log10(f.rms / plainRms), row.decibels, 0.3) << row.what;
    }
    EXPECT_LE(f.length, row.maxSeconds) << row.what;
  }
  // The drum is a burst: it has faded long before its note-off.
  double drum = audibleSeconds(scratch.path() + "/6-2.wav");
  EXPECT_GT(drum, 0.05);
  EXPECT_LE(drum, 0.125);
}

// Seventeen notes at once: the first is stolen, the other sixteen sound.
TEST(MidiSynthesizer, TheSeventeenthNoteStealsTheOldestVoice) {
  std::vector<uint8_t> track;
  for (uint8_t n = 0; n < 17; n++) track.insert(track.end(), {0x00, 0x90, static_cast<uint8_t>(40 + n), 100});
  track.insert(track.end(), {0x83, 0x60, 0xff, 0x2f, 0x00});
  std::vector<uint8_t> file = midiFile(0, 1, 480, {track});
  MidiSong all;
  ASSERT_EQ(media::readMidiFile(file.data(), file.size(), &all), "");
  MidiSong rest = all;  // the same without the first note
  rest.events.erase(rest.events.begin());
  // The notes all start at sample 0, so the stolen one never sounds.
  MidiSynth a(&all), b(&rest);
  std::vector<int16_t> x(11025), y(11025);
  a.render(x.data(), 11025);
  b.render(y.data(), 11025);
  EXPECT_EQ(x, y);
}

}  // namespace
}  // namespace vylo::testing
