#include "native/media/native_midi_player.h"

#include <algorithm>

#include "native/media/media_natives.h"
#include "native/media/midi_soundfont.h"
#include "native/media/midi_synth.h"
#include "native/media/wavetable_synth.h"

namespace vylo::media {

NativeMidiPlayer::~NativeMidiPlayer() { close(); }

int32_t NativeMidiPlayer::setData(const void* data, int32_t length) {
  if (length < 0) return -1;
  const auto* bytes = static_cast<const uint8_t*>(data);
  data_.assign(bytes, bytes + (bytes != nullptr ? length : 0));
  return length;
}

int32_t NativeMidiPlayer::realize() {
  refusal_ = readMidiFile(data_.data(), data_.size(), &song_);
  if (!refusal_.empty()) {
    refusal_ = "MIDI file refused: " + refusal_;
    return -1;
  }
  data_.clear();
  data_.shrink_to_fit();
  if (std::shared_ptr<const SoundFontBank> bank = midiSoundFont()) {
    synth_ = std::make_unique<WavetableSynth>(&song_, std::move(bank));
  } else {
    synth_ = std::make_unique<MidiSynth>(&song_);
  }
  platform::PcmFormat format = synth_->format();
  // The audio thread may ask for samples before open returns: it waits here.
  std::lock_guard<std::mutex> held(lock_);
  output_ = platform::PcmOutput::open(format, openSink(kCode, format), this, true);
  if (output_ == nullptr) refusal_ = "no audio output";
  return output_ != nullptr ? 0 : -1;
}

// Audio thread.
int32_t NativeMidiPlayer::fill(uint8_t* buffer, int32_t max, uint32_t* generation) {
  std::lock_guard<std::mutex> held(lock_);
  if (magic != kAlive) reportFreedPlayerTouched();
  if (synth_ == nullptr || output_ == nullptr) return 0;
  *generation = output_->generation();  // seeks reset the output under this lock
  int16_t samples[2048];
  int32_t channels = synth_->format().channels;
  int32_t made = synth_->render(samples, std::min<int32_t>(max / 2, 2048) / channels) * channels;
  for (int32_t i = 0; i < made; i++) {
    buffer[2 * i] = static_cast<uint8_t>(samples[i]);
    buffer[2 * i + 1] = static_cast<uint8_t>(samples[i] >> 8);
  }
  return made * 2;
}

// Audio thread: the last release has played.
void NativeMidiPlayer::ended(uint32_t generation) {
  int32_t handle;
  {
    std::lock_guard<std::mutex> held(lock_);
    if (magic != kAlive) reportFreedPlayerTouched();
    if (output_ == nullptr || output_->generation() != generation) return;  // a seek came since
    finished_ = true;
    if (output_ != nullptr) output_->pause();
    handle = id;
  }
  CPL_media_postEvent(handle, kEndOfMedia, 0);
}

int32_t NativeMidiPlayer::play() {
  std::lock_guard<std::mutex> held(lock_);
  if (output_ == nullptr) return -1;
  if (finished_) seekLocked(0);
  output_->play();
  return 0;
}

int32_t NativeMidiPlayer::pause() {
  std::lock_guard<std::mutex> held(lock_);
  if (output_ != nullptr) output_->pause();
  return 0;
}

int32_t NativeMidiPlayer::rewind() { return setMediaTime(0) < 0 ? -1 : 0; }

void NativeMidiPlayer::seekLocked(int32_t ms) {
  synth_->seek(synth_->frameAt(static_cast<int64_t>(ms) * 1000));
  output_->reset(synth_->position());
  finished_ = false;
}

int32_t NativeMidiPlayer::setMediaTime(int32_t ms) {
  std::lock_guard<std::mutex> held(lock_);
  if (output_ == nullptr) return -1;
  ms = std::clamp(ms, 0, static_cast<int32_t>(song_.durationMicros / 1000));
  seekLocked(ms);
  return ms;
}

int32_t NativeMidiPlayer::getMediaTime() {
  std::lock_guard<std::mutex> held(lock_);
  if (output_ == nullptr) return 0;
  return std::min(output_->positionMillis(), static_cast<int32_t>(song_.durationMicros / 1000));
}

int32_t NativeMidiPlayer::getDuration() {
  std::lock_guard<std::mutex> held(lock_);
  return static_cast<int32_t>(song_.durationMicros / 1000);
}

int32_t NativeMidiPlayer::getVolume() {
  std::lock_guard<std::mutex> held(lock_);
  return volume_;
}

int32_t NativeMidiPlayer::setVolume(int32_t volume) {
  std::lock_guard<std::mutex> held(lock_);
  volume_ = std::clamp(volume, 0, 100);
  if (output_ != nullptr) output_->setVolume(volume_);
  return volume_;
}

int32_t NativeMidiPlayer::close() {
  platform::PcmOutput* output;
  {
    std::lock_guard<std::mutex> held(lock_);
    output = output_;
    output_ = nullptr;
  }
  // Outside the lock: the audio thread may be waiting for it in fill.
  if (output != nullptr) output->close();
  return 0;
}

}  // namespace vylo::media
