// Where the samples of a PCM output go once played: a WAV file, the host's
// aplay, or nowhere. A sink that fails keeps taking samples and drops them,
// so playback never fails because of its output.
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
};

// The setting: "wav:<dir>" writes <dir>/<sequence>-<code>.wav, "alsa" pipes
// to aplay, "none" drops; empty picks "alsa" when aplay and a sound device
// exist, else "none". An unknown setting counts as "none".
std::unique_ptr<PcmSink> openPcmSink(const std::string& setting, int32_t sequence, int32_t code, const PcmFormat& format);
// What an empty setting stands for on this machine.
std::string defaultPcmSinkSetting();

}  // namespace vylo::platform
