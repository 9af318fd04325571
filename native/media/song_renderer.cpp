#include "native/media/song_renderer.h"

#include <algorithm>

namespace vylo::media {

void SongRenderer::seek(int64_t frame) {
  reset();
  nextEvent_ = 0;
  endReleased_ = false;
  span_.clear();
  spanAt_ = 0;
  position_ = std::max<int64_t>(frame, 0);
  const auto& events = song_->events;
  while (nextEvent_ < events.size() && frameAt(events[nextEvent_].micros) < position_) apply(events[nextEvent_++], true);
}

void SongRenderer::apply(const MidiEvent& e, bool silent) {
  int channel = e.status & 0x0f;
  switch (e.status & 0xf0) {
    case 0x90:
      if (e.data2 != 0) {
        if (!silent) noteOn(channel, e.data1, e.data2);
        break;
      }
      [[fallthrough]];
    case 0x80:
      noteOff(channel, e.data1);
      break;
    case 0xb0:
      control(channel, e.data1, e.data2);
      break;
    case 0xc0:
      program(channel, e.data1);
      break;
    case 0xe0:
      bend(channel, e.data2 << 7 | e.data1);
      break;
    default:  // key and channel pressure change nothing here
      break;
  }
}

int32_t SongRenderer::render(int16_t* out, int32_t count) {
  const auto& events = song_->events;
  int64_t endFrame = frameAt(song_->durationMicros);
  int32_t channels = format().channels;
  int32_t written = 0;
  while (written < count) {
    if (spanAt_ < span_.size()) {
      size_t n = std::min<size_t>((span_.size() - spanAt_) / channels, static_cast<size_t>(count - written));
      std::copy_n(span_.begin() + static_cast<std::ptrdiff_t>(spanAt_), n * channels, out + channels * written);
      spanAt_ += n * channels;
      written += static_cast<int32_t>(n);
      position_ += static_cast<int64_t>(n);
      continue;
    }
    while (nextEvent_ < events.size() && frameAt(events[nextEvent_].micros) <= position_) apply(events[nextEvent_++], false);
    if (!endReleased_ && nextEvent_ == events.size() && position_ >= endFrame) {
      releaseAll();  // notes never released end with the song
      endReleased_ = true;
    }
    if (endReleased_ && !sounding()) break;
    int64_t until = position_ + span();
    if (nextEvent_ < events.size()) until = std::min(until, frameAt(events[nextEvent_].micros));
    if (!endReleased_) until = std::min(until, std::max(endFrame, position_ + 1));
    auto frames = static_cast<int32_t>(std::clamp<int64_t>(until - position_, 1, span()));
    span_.resize(static_cast<size_t>(frames * channels));
    int32_t made = renderVoices(span_.data(), frames, endReleased_);
    span_.resize(static_cast<size_t>(made * channels));  // fewer: the last release is over, the output ends there
    spanAt_ = 0;
  }
  return written;
}

}  // namespace vylo::media
