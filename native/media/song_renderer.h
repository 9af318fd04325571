// What the MIDI player renders a song with: the wavetable synthesizer over
// a SoundFont bank, or the built-in one when there is none. This base walks
// the song: each channel event is applied at its frame (seeking replays the
// earlier ones without sounding their notes), and after the song's last
// event every voice is released; the output ends when no voice sounds. The
// voices render in spans that end at events or after span() frames, never
// where a caller's count ends, so the samples do not depend on how the
// song is asked for.
#pragma once

#include <cstdint>
#include <vector>

#include "native/media/midi_file.h"
#include "platform/pcm_sink.h"

namespace vylo::media {

class SongRenderer {
 public:
  explicit SongRenderer(const MidiSong* song) : song_(song) {}
  virtual ~SongRenderer() = default;
  virtual platform::PcmFormat format() const = 0;
  // Starts again at the frame; the events before it change the channels'
  // state without sounding.
  void seek(int64_t frame);
  // Up to count frames (interleaved when stereo); 0 once the song and its
  // releases are over.
  int32_t render(int16_t* out, int32_t count);
  int64_t position() const { return position_; }  // the frames handed out
  int64_t frameAt(int64_t micros) const { return micros * format().rate / 1000000; }

 protected:
  // The channels and voices as the song starts.
  virtual void reset() = 0;
  virtual void noteOn(int channel, int key, int velocity) = 0;
  virtual void noteOff(int channel, int key) = 0;
  virtual void control(int channel, int number, int value) = 0;
  virtual void program(int channel, int number) = 0;
  virtual void bend(int channel, int value) = 0;
  // The song is over: every voice goes.
  virtual void releaseAll() = 0;
  virtual bool sounding() const = 0;
  // Up to frames frames of the voices; fewer once ending and the last voice is over.
  virtual int32_t renderVoices(int16_t* out, int32_t frames, bool ending) = 0;
  // The most frames one renderVoices call makes.
  virtual int32_t span() const = 0;

 private:
  void apply(const MidiEvent& e, bool silent);

  const MidiSong* song_;
  size_t nextEvent_ = 0;
  int64_t position_ = 0;
  bool endReleased_ = false;
  std::vector<int16_t> span_;  // rendered, not yet handed out
  size_t spanAt_ = 0;
};

}  // namespace vylo::media
