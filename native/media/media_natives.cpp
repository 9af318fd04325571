// The media natives (see media_natives.h).
#include "native/media/media_natives.h"

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <string>

#include "host/host_properties.h"
#include "native/media/media_player_table.h"
#include "native/media/native_midi_player.h"
#include "native/media/native_pcm_player.h"
#include "platform/pcm_mix.h"
#include "platform/pcm_output.h"
#include "vm/event_ring.h"

extern "C" void OPL_os_wakeVM();

using vylo::AsyncCallRecord;
using namespace vylo::media;

namespace {

constexpr int32_t kRingWords = 48;
constexpr int32_t kRingPriority = 10;
constexpr int32_t kChunkBytes = 22048;
constexpr int32_t kNoLimit = 2147483647;

// The count and the ring change on the VM thread; the ring lock keeps a
// native thread's post away from the ring's freeing.
int32_t services = 0;
std::mutex ringLock;
NativeEventRing* ring = nullptr;
// Incremented before use, so the first sink gets 1.
std::atomic<int32_t> sinkSequence{0};

// The Java bindings pass nullptr, which stands for the current async record.
AsyncCallRecord* callerOr(AsyncCallRecord* caller) { return caller != nullptr ? caller : Vylo_currentAsyncRecord(); }

// Off the list, closed, then deleted once no other call runs on it.
void closeHeld(NativePlayer* player) {
  HeldPlayer held(player);
  held->close();
}

}  // namespace

namespace vylo::media {
// Declared ahead of its definition because refuse writes through the reference it returns.
std::string& lastRefusal();
}  // namespace vylo::media

namespace {

// No player: 0, with the reason kept for the Java side.
int32_t refuse(const std::string& why) {
  vylo::media::lastRefusal() = why;
  return 0;
}

}  // namespace

namespace vylo::media {

// A property wins over the environment variable, and an empty property counts as unset. The clock
// choice is made again at every open: exactly "driven" turns it on, anything else or nothing turns
// it off.
std::unique_ptr<platform::PcmSink> openSink(int32_t code, const platform::PcmFormat& format) {
  const char* clock = OPL_os_getProperty("vylo.audio.clock");
  if (clock == nullptr || *clock == '\0') clock = std::getenv("VYLO_AUDIO_CLOCK");
  platform::setDrivenAudioClock(clock != nullptr && std::string(clock) == "driven");
  const char* setting = OPL_os_getProperty("vylo.audio");
  if (setting == nullptr || *setting == '\0') setting = std::getenv("VYLO_AUDIO");
  return platform::openPcmSink(setting != nullptr ? setting : "", ++sinkSequence, code, format);
}

int32_t serviceCount() { return services; }

std::string& lastRefusal() {
  static std::string why;  // the VM thread's, like every create
  return why;
}

// The lock covers the read of the pointer, not later use of the ring; a post must hold it
// throughout, as CPL_media_postEvent does.
NativeEventRing* eventRing() {
  std::lock_guard<std::mutex> held(ringLock);
  return ring;
}

}  // namespace vylo::media

int32_t CPL_media_serviceStart() {
  // Starts are counted: after two starts, the first of which makes the ring, it takes two stops to
  // free it.
  if (services++ == 0) {
    {
      std::lock_guard<std::mutex> held(ringLock);
      if (ring == nullptr) ring = Vylo_createEventQueue(kRingWords, kRingPriority);
    }
    CPL_media_startService();
  }
  return 0;
}

int32_t CPL_media_serviceStop() {
  // A stop with the count at 0 does nothing. Players are shut down before ringLock is taken, as
  // the lock is not recursive and CPL_media_postEvent takes it too; the ring is still there for
  // events posted meanwhile.
  if (services > 0 && --services == 0) {
    CPL_media_shutdown();
    std::lock_guard<std::mutex> held(ringLock);
    if (ring != nullptr) Vylo_freeEventQueue(ring);
    ring = nullptr;
  }
  return 0;
}

// Nothing to initialise: the table's lock and the audio thread are made as needed.
void CPL_media_startService() {}

void CPL_media_shutdown() {
  // Taking the players off the list first means a later call cannot find one by its handle while
  // it is being closed.
  for (NativePlayer* player : PlayerTable::removeAll()) {
    HeldPlayer held(player);
    held->shutdown();
    held->close();
  }
  // What the players played last still reaches the output, which then closes.
  vylo::platform::closeMixedOutput();
}

int32_t CPL_media_createPlayer(int32_t code, const void* data, int32_t length) {
  // Cleared so that a success does not leave the reason of an earlier failure behind.
  lastRefusal().clear();
  if (length < 0 || (length > 0 && data == nullptr)) return refuse("no media data");
  // Checked early to save building a player; PlayerTable::add below can still return 0, and then
  // the new player is closed and deleted.
  if (PlayerTable::listed() >= kMaxPlayers)
    return refuse("too many players: " + std::to_string(kMaxPlayers) + " are open");
  NativePlayer* player;
  switch (code) {
    case NativeMidiPlayer::kCode:
      player = new NativeMidiPlayer();
      break;
    case NativePcmPlayer::kCode:
      player = new NativePcmPlayer();
      break;
    default:  // 4 (AMR) and 5 (MP3) have no player here
      return refuse("no player for this media type");
  }
  if (player->setData(data, length) < 0 || player->realize() != 0) {
    // Copied, since the player is gone by the time refuse runs.
    const std::string why = player->refusal();
    player->close();
    delete player;
    return refuse(why);
  }
  int32_t id = PlayerTable::add(player);
  if (id == 0) {
    player->close();
    delete player;
    return refuse("too many players: " + std::to_string(kMaxPlayers) + " are open");
  }
  return id;
}

int32_t CPL_media_prefetch(int32_t code, int32_t handle, int32_t rate, int32_t bits, int32_t channels, const void* data,
                           int32_t length, AsyncCallRecord* caller) {
  HeldPlayer player(handle);
  if (!player) return -1;
  if (code != NativePcmPlayer::kCode) return handle;
  // The caller's code may not match the player behind the handle, so the cast is tested.
  auto* pcm = dynamic_cast<NativePcmPlayer*>(player.get());
  if (pcm == nullptr || pcm->open(rate, bits, channels) != 0) return -1;
  if (length > 0) {
    int32_t written = pcm->streamWrite(data, length, 0, callerOr(caller));
    // A pending write is no failure; the handle is still returned.
    if (written < 0 && written != vylo::kAsyncPending) return -1;
  }
  return handle;
}

int32_t CPL_media_streamWrite(int32_t handle, const void* data, int32_t length, int32_t endFlag,
                              AsyncCallRecord* caller) {
  HeldPlayer player(handle);
  if (!player) return -1;
  return player->streamWrite(data, length, endFlag, callerOr(caller));
}

int32_t CPL_media_command(int32_t handle, int32_t, int32_t command, int32_t argument, AsyncCallRecord* caller) {
  if (command == 2) {
    // Close takes the player off the list first, so a second close with the same handle finds
    // nothing and also returns 0.
    NativePlayer* player = PlayerTable::remove(handle);
    if (player != nullptr) closeHeld(player);
    return 0;
  }
  HeldPlayer player(handle);
  if (!player) return 0;
  switch (command) {
    case 1:
      player->rewind();
      return 0;
    case 3:
      return player->play();
    case 4:
      return player->pause();
    case 5:
      return player->stop();
    case 6:
      return player->getDuration();
    case 7:
      return player->getMediaTime();
    case 8:
      return player->setMediaTime(argument);
    case 9:
      return player->getVolume();
    case 10:
      return player->setVolume(argument);
    case 12:
      // The one command here that is given the caller's record, as it may have to wait.
      return player->waitDrained(callerOr(caller));
    default:
      return 0;
  }
}

int32_t CPL_media_query(int32_t code, int32_t property) {
  // For the PCM code, 204 gives 1 and 205 gives 22048; other codes get 0 and the largest int32_t.
  switch (property) {
    case 204:  // bit 0: the media time cannot be set
      return code == NativePcmPlayer::kCode ? 1 : 0;
    case 205:  // stream chunk size
      return code == NativePcmPlayer::kCode ? kChunkBytes : kNoLimit;
    default:
      return 0;
  }
}

// The handle comes back without a lookup, so an unknown one is returned as well.
int32_t CPL_media_shortMidiEvent(int32_t handle, int32_t, int32_t, int32_t) { return handle; }
int32_t CPL_media_longMidiEvent(int32_t, const void*, int32_t, int32_t) { return -1; }

void CPL_media_postEvent(int32_t handle, int32_t kind, int32_t value) {
  int32_t pair[2] = {kind, value};
  {
    std::lock_guard<std::mutex> held(ringLock);
    // Without a ring the event is dropped and the VM is not woken.
    if (ring == nullptr) return;
    Vylo_postEvent(ring, -1, kEventChannel, handle, "I", pair, 2);
  }
  // Called after the lock is released, so a woken VM thread does not run into it in eventRing.
  OPL_os_wakeVM();
}

int32_t CPL_media_filterMessage(void*, uint32_t, uint32_t, uint32_t) { return 0; }
void CPL_media_onWaveMessage(void*, uint32_t, uint32_t, uint32_t) {}
