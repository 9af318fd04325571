// What the host run loop calls in the subsystems around it.
// The UI side, the application manager's push registry and channel, messaging,
// media, the file layer, native timers, event rings and the system event queue.
#pragma once

#include <cstdint>

extern "C" {
int32_t OPL_ui_start();
void OPL_ui_stop();
int32_t OPL_ui_isInBackground();
// A later start's request to the form window: 1 taken, 0 refused, -1 when
// there is no form window.
int32_t OPL_ui_forwardRequest(uint32_t kind, const char* bytes, uint32_t length);
void loadPushRegistry(int32_t arm);
void pollPushRegistry();
void resetPushRegistry();
void freePushRegistry();
void OPL_wma_resetListeners();
// The push registry's side of the SMS listeners and server sockets
// (native/ams): the entry watching an SMS port that the running suite opens
// (null: none, or not its own), its next buffered message record (null:
// none), the local address of an entry's listening socket (0, else -1), a
// wake of the watcher, and an entry handed back when the application closed
// it or its run ended (1 when it was handed over).
// 1 when an SMS registration watches the port that the running suite may
// not open: another suite's, or one an application holds already.
int32_t pushSmsPortRefused(int32_t port);
void* pushFindSmsEntry(int32_t port);
void* pushTakeSmsMessage(void* entry);
int32_t pushSocketAddress(void* entry, int32_t* address, int32_t* port);
void pushWakeWaiter();
// Any thread: the message inbox changed; the watcher looks at the SMS ports.
void pushInboxChanged();
int32_t pushMarkPending(void* entry);
void CPL_media_shutdown();
// 1 while a lookup, connect, read or write is under way (native/net).
int32_t OPL_net_callsInFlight();
void OPL_file_initialize();
void OPL_file_finalize();
// The manager's channel 111: posted into while it is open (native/ams/ams_channel.h).
void OPL_ams_postRunLevel(int32_t level);
int32_t OPL_ams_postInstallRequest(const char* url);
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
