#include "native/media/midi_file.h"

#include <algorithm>
#include <cstring>

namespace vylo::media {
namespace {

struct TickedEvent {
  uint64_t tick;
  uint32_t order;  // track, then place in the track: keeps equal ticks stable
  MidiEvent event;
};

struct TempoChange {
  uint64_t tick;
  uint32_t order;
  uint32_t microsPerQuarter;
};

constexpr uint64_t kMaxTick = 1ULL << 40;

uint32_t be(const uint8_t* p, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; i++) v = v << 8 | p[i];
  return v;
}

class TrackReader {
 public:
  TrackReader(const uint8_t* data, size_t length, uint32_t track) : p_(data), end_(data + length), track_(track) {}

  std::string read(std::vector<TickedEvent>* events, std::vector<TempoChange>* tempos, uint64_t* endTick) {
    uint64_t tick = 0;
    uint8_t running = 0;
    uint32_t seq = 0;
    while (p_ < end_) {
      uint32_t delta;
      if (!varLength(&delta)) return "bad delta time";
      tick += delta;
      if (tick > kMaxTick) return "track too long";
      if (p_ >= end_) return "event past the end";
      uint8_t status = *p_;
      if (status & 0x80) {
        p_++;
      } else if (running == 0) {
        return "data byte without a status";
      } else {
        status = running;
      }
      uint32_t order = track_ << 20 | std::min<uint32_t>(seq++, 0xfffff);
      if (status == 0xff) {
        if (p_ >= end_) return "meta event past the end";
        uint8_t type = *p_++;
        uint32_t length;
        if (!varLength(&length) || length > static_cast<size_t>(end_ - p_)) return "meta event past the end";
        if (type == 0x51) {
          if (length != 3) return "bad tempo";
          uint32_t tempo = be(p_, 3);
          if (tempo == 0) return "bad tempo";
          tempos->push_back({tick, order, tempo});
        }
        p_ += length;
        running = 0;
        if (type == 0x2f) break;
        continue;
      }
      if (status == 0xf0 || status == 0xf7) {
        uint32_t length;
        if (!varLength(&length) || length > static_cast<size_t>(end_ - p_)) return "system exclusive past the end";
        p_ += length;
        running = 0;
        continue;
      }
      if (status > 0xef) return "system message in a track";
      running = status;
      int needed = (status & 0xf0) == 0xc0 || (status & 0xf0) == 0xd0 ? 1 : 2;
      if (end_ - p_ < needed) return "channel event past the end";
      uint8_t d1 = p_[0], d2 = needed == 2 ? p_[1] : 0;
      if ((d1 | d2) & 0x80) return "bad data byte";
      p_ += needed;
      if (events->size() >= kMaxSongEvents) return "too many events";
      events->push_back({tick, order, {0, status, d1, d2}});
    }
    *endTick = std::max(*endTick, tick);
    return {};
  }

 private:
  // At most four bytes.
  bool varLength(uint32_t* value) {
    uint32_t v = 0;
    for (int i = 0; i < 4; i++) {
      if (p_ >= end_) return false;
      uint8_t b = *p_++;
      v = v << 7 | (b & 0x7f);
      if ((b & 0x80) == 0) {
        *value = v;
        return true;
      }
    }
    return false;
  }

  const uint8_t* p_;
  const uint8_t* end_;
  uint32_t track_;
};

template <typename T>
bool earlier(const T& a, const T& b) {
  return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
}

}  // namespace

std::string readMidiFile(const uint8_t* data, size_t length, MidiSong* song) {
  song->events.clear();
  song->durationMicros = 0;
  if (data == nullptr || length < 14 || std::memcmp(data, "MThd", 4) != 0) return "not a MIDI file";
  uint32_t headerLength = be(data + 4, 4);
  if (headerLength < 6 || headerLength > length - 8) return "bad header";
  uint32_t format = be(data + 8, 2), declared = be(data + 10, 2), division = be(data + 12, 2);
  if (format > 1) return "format " + std::to_string(format) + " is not supported";
  if (declared == 0) return "no tracks";
  double microsPerTick = 0;  // SMPTE: fixed; metrical: from the tempo
  if (division & 0x8000) {
    int fps = -static_cast<int8_t>(division >> 8);
    int perFrame = division & 0xff;
    if ((fps != 24 && fps != 25 && fps != 29 && fps != 30) || perFrame == 0) return "bad SMPTE division";
    microsPerTick = 1e6 / ((fps == 29 ? 29.97 : fps) * perFrame);
  } else if (division == 0) {
    return "division 0";
  }

  std::vector<TickedEvent> events;
  std::vector<TempoChange> tempos;
  uint64_t endTick = 0;
  size_t at = 8 + headerLength;
  uint32_t tracks = 0;
  while (tracks < declared && length - at >= 8) {
    uint32_t chunkLength = be(data + at + 4, 4);
    if (chunkLength > length - at - 8) return "track past the end";
    if (std::memcmp(data + at, "MTrk", 4) == 0) {
      std::string failed = TrackReader(data + at + 8, chunkLength, tracks).read(&events, &tempos, &endTick);
      if (!failed.empty()) return failed;
      tracks++;
    }
    at += 8 + chunkLength;
  }
  if (tracks == 0) return "no tracks";

  std::stable_sort(events.begin(), events.end(), earlier<TickedEvent>);
  std::stable_sort(tempos.begin(), tempos.end(), earlier<TempoChange>);
  // Ticks to microseconds: each tempo holds from its tick on.
  size_t nextTempo = 0;
  uint64_t baseTick = 0;
  double baseMicros = 0, tempo = 500000;
  auto micros = [&](uint64_t tick) {
    if (microsPerTick > 0) return tick * microsPerTick;
    while (nextTempo < tempos.size() && tempos[nextTempo].tick <= tick) {
      baseMicros += (tempos[nextTempo].tick - baseTick) * tempo / division;
      baseTick = tempos[nextTempo].tick;
      tempo = tempos[nextTempo].microsPerQuarter;
      nextTempo++;
    }
    return baseMicros + (tick - baseTick) * tempo / division;
  };
  song->events.reserve(events.size());
  for (const TickedEvent& e : events) {
    double t = micros(e.tick);
    if (t > kMaxSongMicros) return "longer than an hour";
    song->events.push_back(e.event);
    song->events.back().micros = static_cast<int64_t>(t + 0.5);
  }
  double end = micros(endTick);
  if (end > kMaxSongMicros) return "longer than an hour";
  song->durationMicros = static_cast<int64_t>(end + 0.5);
  return {};
}

}  // namespace vylo::media
