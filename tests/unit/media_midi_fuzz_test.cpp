// Mutated MIDI files through the reader and the synthesizer, in child
// processes so that a crash is counted rather than ending the run. Prints
// files, rejected, played, crashes and time; crashes must be 0.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "native/media/midi_file.h"
#include "native/media/midi_synth.h"
#include "tests/unit/media_test_support.h"

namespace vylo::testing {
namespace {

using media::MidiSong;
using media::MidiSynth;

constexpr int kFiles = 5000;
constexpr int kBatch = 100;
constexpr int64_t kRenderCap = MidiSynth::kRate * 2;  // samples rendered per accepted file

std::vector<uint8_t> mutate(std::vector<uint8_t> file, std::mt19937& random) {
  int edits = 1 + static_cast<int>(random() % 4);
  for (int e = 0; e < edits && !file.empty(); e++) {
    size_t at = random() % file.size();
    switch (random() % 6) {
      case 0:
        file[at] = static_cast<uint8_t>(random());
        break;
      case 1: {
        static const uint8_t kEdges[] = {0x00, 0x7f, 0x80, 0xff, 0x2f, 0x51, 0x90};
        file[at] = kEdges[random() % sizeof kEdges];
        break;
      }
      case 2:
        file.resize(at);
        break;
      case 3: {
        size_t length = std::min<size_t>(random() % 16, file.size() - at);
        std::vector<uint8_t> slice(file.begin() + static_cast<long>(at), file.begin() + static_cast<long>(at + length));
        file.insert(file.begin() + static_cast<long>(random() % file.size()), slice.begin(), slice.end());
        break;
      }
      case 4:
        file.insert(file.begin() + static_cast<long>(at), static_cast<uint8_t>(random()));
        break;
      default:
        file.erase(file.begin() + static_cast<long>(at));
        break;
    }
  }
  return file;
}

// 0 rejected, 1 played.
int tryFile(const std::vector<uint8_t>& file) {
  MidiSong song;
  if (!media::readMidiFile(file.data(), file.size(), &song).empty()) return 0;
  MidiSynth synth(&song);
  int16_t buffer[2048];
  int64_t total = 0;
  int32_t n;
  while (total < kRenderCap && (n = synth.render(buffer, 2048)) > 0) total += n;
  if (total < kRenderCap) {
    synth.seek(MidiSynth::sampleAt(song.durationMicros / 2));
    while (total < 2 * kRenderCap && (n = synth.render(buffer, 2048)) > 0) total += n;
  }
  return 1;
}

// Runs files in a child; false when it died. Counts come back through a pipe.
bool runChild(const std::vector<std::vector<uint8_t>>& files, int* rejected, int* played) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  pid_t child = fork();
  if (child == 0) {
    close(fds[0]);
    int counts[2] = {0, 0};
    for (const auto& f : files) counts[tryFile(f)]++;
    (void)!write(fds[1], counts, sizeof counts);
    _exit(0);
  }
  close(fds[1]);
  int counts[2] = {0, 0};
  bool read = ::read(fds[0], counts, sizeof counts) == sizeof counts;
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  *rejected += counts[0];
  *played += counts[1];
  return true;
}

TEST(MidiFuzz, MutatedFilesAreRejectedOrPlayedNeverCrash) {
  if (!haveTool("csvmidi") || !haveTool("abc2midi")) GTEST_SKIP() << "midicsv or abcmidi missing";
  WavOutputDir scratch;
  std::vector<std::vector<uint8_t>> seeds;
  for (const char* name : {"held_a4.csv", "tempo_change.csv", "three_tracks.csv", "eight_quarters.abc"}) {
    std::string source = std::string(VYLO_MEDIA_FIXTURES) + "/" + name, made = scratch.path() + "/" + name + ".mid";
    std::string command = std::string(name).find(".abc") != std::string::npos
                              ? "abc2midi '" + source + "' -o '" + made + "' >/dev/null 2>&1"
                              : "csvmidi '" + source + "' '" + made + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    seeds.push_back(fileBytes(made));
  }
  std::mt19937 random(20261215);
  auto start = std::chrono::steady_clock::now();
  int rejected = 0, played = 0, crashes = 0;
  for (int first = 0; first < kFiles; first += kBatch) {
    std::vector<std::vector<uint8_t>> batch;
    for (int i = 0; i < kBatch; i++) batch.push_back(mutate(seeds[random() % seeds.size()], random));
    if (runChild(batch, &rejected, &played)) continue;
    for (const auto& file : batch) {  // find the files that crash, one child each
      if (!runChild({file}, &rejected, &played)) crashes++;
    }
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("files %d rejected %d played %d crashes %d time %.1f s\n", kFiles, rejected, played, crashes, seconds);
  EXPECT_EQ(crashes, 0);
  EXPECT_EQ(rejected + played + crashes, kFiles);
  EXPECT_GT(rejected, 0);
  EXPECT_GT(played, 0);
}

}  // namespace
}  // namespace vylo::testing
