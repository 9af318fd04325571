// What the media tests share: a caller record that stands in for a Java
// thread's (the call is repeated after a wake-up, as AsyncNative.step does),
// a scratch directory the "wav:" output writes into, sox's figures of a WAV
// file, and the samples of a WAV file.
#pragma once

#include <gtest/gtest.h>
#include <glob.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "native/media/media_natives.h"
#include "platform/pcm_output.h"
#include "tests/unit/host_home.h"
#include "vm/async_call.h"

namespace vylo::testing {

// A native-owned record: completion runs the callback, which signals.
struct TestCaller {
  AsyncCallRecord record{};
  uint8_t dataRest[kWaitBufferSize - 4]{};
  std::mutex lock;
  std::condition_variable woken;
  bool signalled = false;

  TestCaller() { record.words[async_word::kCompletion] = reinterpret_cast<uint32_t>(&TestCaller::complete); }
  static void complete(AsyncCallRecord* r) {
    auto* self = reinterpret_cast<TestCaller*>(r);
    std::lock_guard<std::mutex> held(self->lock);
    self->signalled = true;
    self->woken.notify_all();
  }
  bool parked() const { return record.words[async_word::kState] == async_state::kWaiting; }
  // False when no wake-up came in time.
  bool waitForWake(int ms = 10000) {
    std::unique_lock<std::mutex> held(lock);
    bool woke = woken.wait_for(held, std::chrono::milliseconds(ms), [this] { return signalled; });
    signalled = false;
    record.words[async_word::kState] = async_state::kSignalled;
    return woke;
  }
  // Calls until the call no longer parks; the answer of the last call.
  int32_t repeat(const std::function<int32_t(AsyncCallRecord*)>& call) {
    for (;;) {
      record.words[async_word::kState] = async_state::kRunning;
      int32_t answer = call(&record);
      if (!parked()) return answer;
      if (!waitForWake()) return -999;
    }
  }
};

// A scratch directory the players' outputs write into.
class WavOutputDir {
 public:
  WavOutputDir() {
    path_ = makeScratchDir("vylo-audio");
    setenv("VYLO_AUDIO", ("wav:" + path_).c_str(), 1);
  }
  ~WavOutputDir() {
    unsetenv("VYLO_AUDIO");
    if (!path_.empty()) (void)!std::system(("rm -rf '" + path_ + "'").c_str());
  }
  const std::string& path() const { return path_; }
  // The files written so far, in name order.
  std::vector<std::string> files() const {
    std::vector<std::string> names;
    glob_t found{};
    if (glob((path_ + "/*.wav").c_str(), 0, nullptr, &found) == 0) {
      for (size_t i = 0; i < found.gl_pathc; i++) names.push_back(found.gl_pathv[i]);
    }
    globfree(&found);
    return names;
  }

 private:
  std::string path_;
};

// The players opened while it lives play on the driven clock.
class DrivenAudioClock {
 public:
  DrivenAudioClock() { setenv("VYLO_AUDIO_CLOCK", "driven", 1); }
  ~DrivenAudioClock() {
    unsetenv("VYLO_AUDIO_CLOCK");
    platform::setDrivenAudioClock(false);
  }
};

inline bool haveTool(const char* name) {
  return std::system(("command -v " + std::string(name) + " >/dev/null 2>&1").c_str()) == 0;
}

inline std::string commandOutput(const std::string& command) {
  std::string out;
  if (std::FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

struct SoxFigures {
  double length = -1, rms = -1, peak = -1, frequency = -1;
};

inline double figure(const std::string& text, const std::string& label) {
  size_t at = text.find(label);
  return at == std::string::npos ? -1 : std::atof(text.c_str() + at + label.size());
}

// "sox stat": length, RMS, peak; "stat -freq": the frequency of the
// strongest line of every spectrum it prints, picked by the host's awk (the
// spectra run to thousands of lines a second, slow to read here).
inline SoxFigures soxFigures(const std::string& wav) {
  SoxFigures f;
  std::string stat = commandOutput("sox '" + wav + "' -n stat 2>&1");
  f.length = figure(stat, "Length (seconds):");
  f.rms = figure(stat, "RMS     amplitude:");
  f.peak = figure(stat, "Maximum amplitude:");
  const char* strongest =
      " | awk -v best=-1e9 'NF >= 2 && $1 ~ /^[-+.0-9]/ && $2 ~ /^[-+.0-9]/ && $2 + 0 > best"
      " { best = $2 + 0; frequency = $1 } END { if (frequency != \"\") printf \"%.6f\\n\", frequency }'";
  std::string spectrum = commandOutput("sox '" + wav + "' -n remix - stat -freq 2>&1" + std::string(strongest));
  double frequency;
  if (std::sscanf(spectrum.c_str(), "%lf", &frequency) == 1) f.frequency = frequency;
  return f;
}

inline std::vector<uint8_t> fileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The samples of a WAV file (its "data" chunk).
inline std::vector<uint8_t> wavData(const std::string& path) {
  std::vector<uint8_t> bytes = fileBytes(path);
  size_t at = 12;
  while (at + 8 <= bytes.size()) {
    uint32_t size = bytes[at + 4] | bytes[at + 5] << 8 | bytes[at + 6] << 16 | static_cast<uint32_t>(bytes[at + 7]) << 24;
    if (std::string(bytes.begin() + at, bytes.begin() + at + 4) == "data") {
      size = std::min<uint32_t>(size, bytes.size() - at - 8);
      return std::vector<uint8_t>(bytes.begin() + at + 8, bytes.begin() + at + 8 + size);
    }
    at += 8 + size + (size & 1);
  }
  return {};
}

// A Standard MIDI File from the bytes of its tracks (each without its
// chunk header).
inline std::vector<uint8_t> midiFile(int format, int declaredTracks, int division,
                                     const std::vector<std::vector<uint8_t>>& tracks) {
  std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, static_cast<uint8_t>(format),
                               static_cast<uint8_t>(declaredTracks >> 8), static_cast<uint8_t>(declaredTracks),
                               static_cast<uint8_t>(division >> 8), static_cast<uint8_t>(division)};
  for (const auto& track : tracks) {
    auto n = static_cast<uint32_t>(track.size());
    file.insert(file.end(), {'M', 'T', 'r', 'k', static_cast<uint8_t>(n >> 24), static_cast<uint8_t>(n >> 16),
                             static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n)});
    file.insert(file.end(), track.begin(), track.end());
  }
  return file;
}

}  // namespace vylo::testing
