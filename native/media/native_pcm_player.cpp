#include "native/media/native_pcm_player.h"

#include <algorithm>

#include "native/media/media_natives.h"

namespace vylo::media {

NativePcmPlayer::~NativePcmPlayer() { cleanup(); }

int32_t NativePcmPlayer::open(int32_t rate, int32_t bits, int32_t channels) {
  platform::PcmFormat format{rate > 0 ? rate : 11025, bits, channels};
  if (!format.valid()) return -1;
  std::lock_guard<std::mutex> held(lock_);
  if (output_ != nullptr) return 0;
  sampleRate_ = format.rate;
  bitsPerSample_ = bits;
  channels_ = channels;
  output_ = platform::PcmOutput::open(format, openSink(kCode, format), this, false);
  if (output_ == nullptr) return -1;
  output_->setVolume(volume_);
  return 0;
}

// The end mark tells the output that no more bytes come, so that having
// played them all it no longer holds the driven clock.
int32_t NativePcmPlayer::streamWrite(const void* data, int32_t length, int32_t endFlag, AsyncCallRecord* caller) {
  if (endFlag != 0 && length <= 0) {
    std::lock_guard<std::mutex> held(lock_);
    if (output_ != nullptr) output_->finish();
    return 0;
  }
  if (length < 0 || (length > 0 && data == nullptr)) return -1;
  std::lock_guard<std::mutex> held(lock_);
  if (output_ == nullptr) return -1;
  if (slotLength_ != 0) {
    if (caller == nullptr) return -1;
    waiter_.park(caller);
    return kAsyncPending;
  }
  slotLength_ = length;
  output_->queue(static_cast<const uint8_t*>(data), length);
  if (endFlag != 0) output_->finish();
  return length;
}

// Audio thread: the chunk has played.
void NativePcmPlayer::chunkDone() {
  std::lock_guard<std::mutex> held(lock_);
  if (magic != kAlive) reportFreedPlayerTouched();
  slotLength_ = 0;
  waiter_.release();
}

int32_t NativePcmPlayer::play() {
  std::lock_guard<std::mutex> held(lock_);
  if (output_ != nullptr) output_->play();
  state_ = 1;
  return 0;
}

int32_t NativePcmPlayer::pause() {
  std::lock_guard<std::mutex> held(lock_);
  if (output_ != nullptr) output_->pause();
  state_ = 2;
  return 0;
}

// The output halts as on pause (the position stays) so that no sample plays
// while the engine thinks the player stopped.
int32_t NativePcmPlayer::stop() {
  std::lock_guard<std::mutex> held(lock_);
  if (output_ != nullptr) output_->pause();
  state_ = 0;
  return 0;
}

// Queued samples are dropped and the position returns to 0.
int32_t NativePcmPlayer::rewind() {
  std::lock_guard<std::mutex> held(lock_);
  state_ = 0;
  if (output_ != nullptr) {
    output_->pause();
    output_->reset(0);
  }
  slotLength_ = 0;
  waiter_.release();
  return 0;
}

int32_t NativePcmPlayer::close() {
  rewind();
  cleanup();
  return 0;
}

void NativePcmPlayer::cleanup() {
  platform::PcmOutput* output;
  {
    std::lock_guard<std::mutex> held(lock_);
    waiter_.release();
    slotLength_ = 0;
    output = output_;
    output_ = nullptr;
  }
  // Outside the lock: the audio thread may be waiting for it in chunkDone.
  if (output != nullptr) output->close();
}

int32_t NativePcmPlayer::getMediaTime() {
  std::lock_guard<std::mutex> held(lock_);
  return output_ == nullptr ? 0 : output_->positionMillis();
}

int32_t NativePcmPlayer::getVolume() {
  std::lock_guard<std::mutex> held(lock_);
  return volume_;
}

int32_t NativePcmPlayer::setVolume(int32_t volume) {
  std::lock_guard<std::mutex> held(lock_);
  volume_ = std::clamp(volume, 0, 100);
  if (output_ != nullptr) output_->setVolume(volume_);
  return volume_;
}

int32_t NativePcmPlayer::waitDrained(AsyncCallRecord* caller) {
  std::lock_guard<std::mutex> held(lock_);
  if (slotLength_ != 0 && caller != nullptr) {
    waiter_.park(caller);
    return 0;
  }
  state_ = 0;
  if (output_ != nullptr) output_->pause();
  return 1;
}

}  // namespace vylo::media
