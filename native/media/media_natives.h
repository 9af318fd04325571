// The media natives: the native media service, the table of live native
// players, creation by format code, the numbered commands, capability
// queries, PCM stream writes and the events of channel 301.
//
// A player handle is a small integer id, never reused within a run; every
// entry looks it up under the table lock and holds the player while it runs,
// so a player closed meanwhile is deleted only when the last call on it
// returned. A gone id answers -1 to writes and prefetch and 0 to commands.
// Calls that may park take the caller's asynchronous call record (null: the
// current thread's).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/pcm_sink.h"
#include "vm/async_call.h"

struct NativeEventRing;

extern "C" {
int32_t CPL_media_serviceStart();
int32_t CPL_media_serviceStop();
int32_t CPL_media_createPlayer(int32_t code, const void* data, int32_t length);
int32_t CPL_media_prefetch(int32_t code, int32_t handle, int32_t rate, int32_t bits, int32_t channels, const void* data,
                           int32_t length, vylo::AsyncCallRecord* caller);
int32_t CPL_media_streamWrite(int32_t handle, const void* data, int32_t length, int32_t endFlag,
                              vylo::AsyncCallRecord* caller);
int32_t CPL_media_command(int32_t handle, int32_t code, int32_t command, int32_t argument, vylo::AsyncCallRecord* caller);
int32_t CPL_media_query(int32_t code, int32_t property);
int32_t CPL_media_shortMidiEvent(int32_t handle, int32_t type, int32_t data1, int32_t data2);
int32_t CPL_media_longMidiEvent(int32_t handle, const void* data, int32_t offset, int32_t length);
void CPL_media_postEvent(int32_t handle, int32_t kind, int32_t value);
int32_t CPL_media_filterMessage(void* window, uint32_t message, uint32_t wParam, uint32_t lParam);
void CPL_media_onWaveMessage(void* window, uint32_t message, uint32_t wParam, uint32_t lParam);
void CPL_media_startService();
void CPL_media_shutdown();
}

namespace vylo::media {

// Why the last CPL_media_createPlayer made no player ("" when it made one).
std::string& lastRefusal();

constexpr int32_t kMaxPlayers = 16;
constexpr int32_t kEventChannel = 301;
constexpr int32_t kEndOfMedia = 3;

// The output of a new native player, chosen by the property "vylo.audio" or
// else the environment's VYLO_AUDIO (see platform/pcm_sink.h). The property
// "vylo.audio.clock" or else VYLO_AUDIO_CLOCK set to "driven" plays on the
// driven clock (platform/pcm_output.h), anything else on the monotonic one.
std::unique_ptr<platform::PcmSink> openSink(int32_t code, const platform::PcmFormat& format);
// A callback reached a player after its deletion (only seen with poisoning).
void reportFreedPlayerTouched();

// Tests.
int32_t serviceCount();
int32_t livePlayers();
NativeEventRing* eventRing();
// Deleted players are poisoned and kept instead of freed; returns how many
// times a poisoned player was reached since the switch was turned on.
void poisonFreedPlayers(bool on);
int32_t freedPlayerTouches();

}  // namespace vylo::media
