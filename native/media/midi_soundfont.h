// The SoundFont bank the MIDI players play with: the file the property
// "vylo.midi.soundfont" names, else the one the environment's
// VYLO_MIDI_SOUNDFONT names, else the first General MIDI bank in the
// standard SoundFont folders. A named bank is the only one tried. Read
// once and shared; without a usable bank the players use the built-in
// synthesizer, and the console says why once.
#pragma once

#include <memory>
#include <string>

#include "native/media/soundfont_bank.h"

namespace vylo::media {

std::shared_ptr<const SoundFontBank> midiSoundFont();

// The bank of a file, or null and why.
std::shared_ptr<const SoundFontBank> readSoundFontFile(const std::string& path, std::string* error);

}  // namespace vylo::media
