#include "native/media/midi_soundfont.h"

#include <glob.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <vector>

#include "host/host_properties.h"

namespace vylo::media {
namespace {

constexpr long kMaxBankBytes = 256L << 20;  // the process is 32-bit: a larger bank would crowd it out

const char* const kFolders[] = {"/usr/share/sounds/sf2", "/usr/share/soundfonts", "/usr/local/share/soundfonts"};
const char* const kGeneralMidiNames[] = {"default-GM.sf2", "TimGM6mb.sf2", "FluidR3_GM.sf2"};

std::mutex lock;
bool resolved = false;
std::string resolvedFor;  // the setting the bank below was chosen by
std::shared_ptr<const SoundFontBank> chosen;
std::set<std::string> told;

void tellOnce(const std::string& what) {
  if (!told.insert(what).second) return;
  std::fprintf(stderr, "vylo: %s; MIDI plays with the built-in synthesizer\n", what.c_str());
}

std::vector<std::string> standardFiles() {
  std::vector<std::string> files;
  for (const char* folder : kFolders) {
    for (const char* name : kGeneralMidiNames) files.push_back(std::string(folder) + "/" + name);
    glob_t found{};
    if (glob((std::string(folder) + "/*.sf2").c_str(), 0, nullptr, &found) == 0) {
      for (size_t i = 0; i < found.gl_pathc; i++) files.push_back(found.gl_pathv[i]);
    }
    globfree(&found);
  }
  return files;
}

}  // namespace

std::shared_ptr<const SoundFontBank> readSoundFontFile(const std::string& path, std::string* error) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) {
    *error = std::strerror(errno);
    return nullptr;
  }
  std::vector<uint8_t> bytes;
  long size = -1;
  if (std::fseek(file, 0, SEEK_END) == 0) size = std::ftell(file);
  if (size < 0 || size > kMaxBankBytes || std::fseek(file, 0, SEEK_SET) != 0) {
    std::fclose(file);
    *error = size > kMaxBankBytes ? "larger than 256 MB" : "cannot be read";
    return nullptr;
  }
  bytes.resize(static_cast<size_t>(size));
  size_t got = std::fread(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
  if (got != bytes.size()) {
    *error = "cannot be read";
    return nullptr;
  }
  return SoundFontBank::read(bytes.data(), bytes.size(), error);
}

std::shared_ptr<const SoundFontBank> midiSoundFont() {
  const char* property = OPL_os_getProperty("vylo.midi.soundfont");
  const char* setting = property != nullptr && *property != '\0' ? property : std::getenv("VYLO_MIDI_SOUNDFONT");
  std::string named = setting != nullptr ? setting : "";
  std::lock_guard<std::mutex> held(lock);
  if (resolved && resolvedFor == named) return chosen;
  resolved = true;
  resolvedFor = named;
  chosen = nullptr;
  std::string error;
  if (!named.empty()) {
    chosen = readSoundFontFile(named, &error);
    if (chosen == nullptr) tellOnce("the MIDI SoundFont " + named + " is not usable (" + error + ")");
    return chosen;
  }
  for (const std::string& path : standardFiles()) {
    std::FILE* probe = std::fopen(path.c_str(), "rb");
    if (probe == nullptr) continue;
    std::fclose(probe);
    chosen = readSoundFontFile(path, &error);
    if (chosen != nullptr) return chosen;
    tellOnce("the MIDI SoundFont " + path + " is not usable (" + error + ")");
  }
  tellOnce("no MIDI SoundFont bank found (none named by vylo.midi.soundfont or VYLO_MIDI_SOUNDFONT, none in /usr/share/sounds/sf2)");
  return nullptr;
}

}  // namespace vylo::media
