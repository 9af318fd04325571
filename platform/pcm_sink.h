// Where the samples of a PCM output go once played: the process's one mixed
// output (to the host's aplay or to one WAV file), a WAV file of the output's
// own, or nowhere. A sink that fails keeps taking samples and drops them, so
// playback never fails because of its output.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace vylo::platform {

struct PcmFormat {
  int32_t rate = 11025;
  int32_t bits = 16;  // 8 unsigned or 16 signed little-endian
  int32_t channels = 1;
  int32_t frameBytes() const { return channels * bits / 8; }
  int32_t byteRate() const { return rate * frameBytes(); }
  bool valid() const { return rate > 0 && rate <= 192000 && (bits == 8 || bits == 16) && (channels == 1 || channels == 2); }
};

class PcmSink {
 public:
  virtual ~PcmSink() = default;
  virtual void write(const uint8_t* data, size_t length) = 0;
  // Whether the output pulls from a source that has not ended while it
  // plays (a mix waits for such a source's samples).
  virtual void setHolding(bool) {}
};

// The setting: "alsa" mixes into one stream piped to one aplay (see
// pcm_mix.h), "wavmix:<file>" mixes into one WAV file, "wav:<dir>" writes
// each output unmixed to <dir>/<sequence>-<code>.wav, "none" drops; empty
// picks "alsa" when aplay and a sound device exist, else "none". An unknown
// setting counts as "none".
std::unique_ptr<PcmSink> openPcmSink(const std::string& setting, int32_t sequence, int32_t code, const PcmFormat& format);
// What an empty setting stands for on this machine.
std::string defaultPcmSinkSetting();

}  // namespace vylo::platform
