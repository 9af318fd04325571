/*
 * Turns a sink setting into an object that takes samples: it drops them, writes them to a WAV
 * file, or feeds them to the shared mix as a lane. The mix in turn writes to a WAV file or to an
 * aplay process, opened through the function handed to it here. A sink that cannot open, or whose
 * file or player fails for good, marks its handle empty, and later writes return at once.
 */
#include "platform/pcm_sink.h"

#include "platform/pcm_mix.h"
#include "platform/pcm_output.h"
#include "platform/spawn_attributes.h"

#include <fcntl.h>
#include <glob.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <pthread.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace vylo::platform {
namespace {

class NullSink : public PcmSink {
 public:
  void write(const uint8_t*, size_t) override {}
};

// Least significant byte first: 22050 (0x5622) in 4 bytes is 22 56 00 00.
void putLe(uint8_t* at, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; i++) at[i] = static_cast<uint8_t>(value >> (8 * i));
}

// A canonical 44-byte RIFF/WAVE header; the two sizes are patched at close.
class WavFileSink : public PcmSink {
 public:
  WavFileSink(const std::string& path, const PcmFormat& format) {
    file_ = std::fopen(path.c_str(), "wb");
    if (file_ == nullptr) return;
    uint8_t header[44] = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' '};
    putLe(header + 16, 16, 4);
    putLe(header + 20, 1, 2);
    putLe(header + 22, format.channels, 2);
    putLe(header + 24, format.rate, 4);
    putLe(header + 28, format.byteRate(), 4);
    putLe(header + 32, format.frameBytes(), 2);
    putLe(header + 34, format.bits, 2);
    std::memcpy(header + 36, "data", 4);
    if (std::fwrite(header, 1, sizeof header, file_) != sizeof header) fail();
  }
  ~WavFileSink() override {
    if (file_ == nullptr) return;
    uint8_t size[4];
    // The RIFF size counts what follows the first 8 bytes of the file, 36 header bytes plus the
    // samples: 1000 bytes of samples give 1036 at offset 4 and 1000 at offset 40.
    putLe(size, 36 + written_, 4);
    if (std::fseek(file_, 4, SEEK_SET) == 0) std::fwrite(size, 1, 4, file_);
    putLe(size, written_, 4);
    if (std::fseek(file_, 40, SEEK_SET) == 0) std::fwrite(size, 1, 4, file_);
    std::fclose(file_);
  }
  void write(const uint8_t* data, size_t length) override {
    if (file_ == nullptr) return;
    if (std::fwrite(data, 1, length, file_) != length) {
      fail();
      return;
    }
    written_ += static_cast<uint32_t>(length);
  }

 private:
  void fail() {
    std::fclose(file_);
    file_ = nullptr;
  }
  std::FILE* file_ = nullptr;
  uint32_t written_ = 0;
};

// aplay reads raw samples from a pipe; it is started without a shell. The
// pipe does not block: what aplay cannot take now is dropped. Under the
// driven clock nothing is dropped: the writes wait for aplay instead.
class AplaySink : public PcmSink {
 public:
  AplaySink(const std::string& aplay, const PcmFormat& format) {
    int fds[2];
    // Close-on-exec keeps the write end out of aplay, which would otherwise hold its own input
    // open and never see it end.
    if (pipe2(fds, O_CLOEXEC) != 0) return;
    std::string rate = std::to_string(format.rate), channels = std::to_string(format.channels);
    const char* sampleFormat = format.bits == 8 ? "U8" : "S16_LE";
    // A short buffer: the stream never runs dry, and the buffer is the delay.
    const char* argv[] = {aplay.c_str(), "-q", "-t", "raw", "-f", sampleFormat, "-r", rate.c_str(), "-c", channels.c_str(),
                          "-B", "80000", "-", nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[0], 0);
    UnblockedSpawnAttributes attributes;
    int started =
        posix_spawn(&child_, aplay.c_str(), &actions, attributes.get(), const_cast<char**>(argv), environ);
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's read end closed, a write after aplay has exited fails with EPIPE.
    close(fds[0]);
    if (started != 0) {
      close(fds[1]);
      child_ = -1;
      return;
    }
    blocks_ = drivenAudioClock();
    if (!blocks_) fcntl(fds[1], F_SETFL, O_NONBLOCK);
    pipe_ = fds[1];
  }
  ~AplaySink() override {
    // Closing the pipe first gives aplay its end of input; waiting first would hang on a player
    // still reading.
    if (pipe_ >= 0) close(pipe_);
    if (child_ > 0) waitpid(child_, nullptr, 0);
  }
  void write(const uint8_t* data, size_t length) override {
    if (pipe_ < 0) return;
    // A player that went away must not end the process with SIGPIPE.
    sigset_t pipeSignal, before;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &before);
    ssize_t n = ::write(pipe_, data, length);
    // When blocking, repeats after an interrupt or a partial write: 1500 of 4000 bytes taken
    // leaves 2500 for the next round. Without blocking there is a single attempt.
    while (blocks_ && (n > 0 ? static_cast<size_t>(n) < length : n < 0 && errno == EINTR)) {
      if (n > 0) {
        data += n;
        length -= static_cast<size_t>(n);
      }
      n = ::write(pipe_, data, length);
    }
    if (n < 0 && errno == EPIPE) {
      close(pipe_);
      pipe_ = -1;
      timespec none{};
      // Takes the pending SIGPIPE off this thread before the old mask returns; left pending, it
      // could be delivered then.
      sigtimedwait(&pipeSignal, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &before, nullptr);
  }

 private:
  int pipe_ = -1;
  pid_t child_ = -1;
  bool blocks_ = false;
};

std::string findAplay() {
  const char* path = std::getenv("PATH");
  std::string dirs = path != nullptr && *path != '\0' ? path : "/usr/bin:/bin";
  size_t start = 0;
  while (start <= dirs.size()) {
    size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string candidate = dirs.substr(start, end - start) + "/aplay";
    // An empty PATH entry, as in /usr/bin::/bin, is skipped rather than tried as /aplay.
    if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
    start = end + 1;
  }
  return {};
}

bool soundDeviceExists() {
  // ALSA names playback devices with a final p, so pcmC0D0p matches and the capture device
  // pcmC0D0c does not.
  glob_t found{};
  bool any = glob("/dev/snd/pcmC*D*p", 0, nullptr, &found) == 0 && found.gl_pathc > 0;
  globfree(&found);
  return any;
}

}  // namespace

std::string defaultPcmSinkSetting() { return !findAplay().empty() && soundDeviceExists() ? "alsa" : "none"; }

std::unique_ptr<PcmSink> openPcmSink(const std::string& setting, int32_t sequence, int32_t code, const PcmFormat& format) {
  std::string chosen = setting.empty() ? defaultPcmSinkSetting() : setting;
  // A prefix with nothing after it falls through to the null sink. With wav:/tmp/out, sequence 3
  // and code 7 the file is /tmp/out/3-7.wav.
  if (chosen.compare(0, 4, "wav:") == 0 && chosen.size() > 4) {
    std::string path = chosen.substr(4) + "/" + std::to_string(sequence) + "-" + std::to_string(code) + ".wav";
    return std::make_unique<WavFileSink>(path, format);
  }
  if (chosen.compare(0, 7, "wavmix:") == 0 && chosen.size() > 7) {
    std::string path = chosen.substr(7);
    // The path is captured by value because the mix stores the opener, which can outlive this
    // call. The file takes the mix's format, while the lane is given the output's own.
    return openMixLane(
        chosen, [path] { return std::make_unique<WavFileSink>(path, PcmMix::format()); }, false, format);
  }
  if (chosen == "alsa") {
    std::string aplay = findAplay();
    if (!aplay.empty()) {
      return openMixLane(
          "alsa:" + aplay, [aplay] { return std::make_unique<AplaySink>(aplay, PcmMix::format()); }, true, format);
    }
  }
  return std::make_unique<NullSink>();
}

}  // namespace vylo::platform
