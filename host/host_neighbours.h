// What the host run loop calls in the subsystems around it.
// The UI side, the application manager's push registry and channel, messaging,
// media, the file layer, native timers, event rings and the system event queue.
// host_neighbours.cpp holds stand-ins that do nothing; each subsystem deletes
// its stand-ins when it brings the real functions.
#pragma once

#include <cstdint>

extern "C" {
int32_t OPL_ui_start();
void OPL_ui_stop();
int32_t OPL_ui_isInBackground();
// A later start's request to the form window; 0 when there is none.
int32_t OPL_ui_forwardRequest(uint32_t kind, const char* bytes, uint32_t length);
void loadPushRegistry(int32_t arm);
void pollPushRegistry();
void resetPushRegistry();
void freePushRegistry();
void OPL_wma_resetListeners();
// The push registry's side of the SMS listeners: the entry watching an SMS
// port (null: none), its next buffered message record (null: none), a wake
// of its waiter, and an entry handed back when the application's run ended.
void* pushFindSmsEntry(int32_t port);
void* pushTakeSmsMessage(void* entry);
void pushWakeWaiter();
void pushMarkPending(void* entry);
void CPL_media_shutdown();
void OPL_file_initialize();
void OPL_file_finalize();
// The manager's channel 111: posted into while it is open (native/ams_channel.h).
void OPL_ams_postRunLevel(int32_t level);
void OPL_ams_postInstallRequest(const char* url);
void OPL_ams_releaseChannel();
// ms to the next native deadline, 0 when a signal is pending, kNoTimer none.
int32_t Vylo_runTimers();
// True when every native event ring was drained.
int32_t Vylo_dispatchEvents();
}

namespace vylo::host {

// True while some native event ring holds an event.
bool anyEventPending();
// EventQueue.postNative on the system queue at that address.
void postSystemEvent(void* queue, int32_t code);

}  // namespace vylo::host
