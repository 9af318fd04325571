// Standard MIDI Files read from memory: formats 0 and 1, running status,
// the tempo map, metrical or SMPTE division. The result is the channel
// events of all tracks merged in time order, timed in microseconds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vylo::media {

struct MidiEvent {
  int64_t micros;
  uint8_t status;  // a channel message: 0x80-0xEF
  uint8_t data1;
  uint8_t data2;
};

struct MidiSong {
  std::vector<MidiEvent> events;
  int64_t durationMicros = 0;  // the last track end
};

// Bounds that keep hostile files from taking unbounded time or memory.
constexpr int64_t kMaxSongMicros = 3600LL * 1000000;
constexpr size_t kMaxSongEvents = 1000000;

// Empty on success, else why the file was refused.
std::string readMidiFile(const uint8_t* data, size_t length, MidiSong* song);

}  // namespace vylo::media
