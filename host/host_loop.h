// The run loop of the VM thread: timers, events and Java, one VM run after another.
// It interleaves native timers, native events and Java execution, with a sleep
// on "vylowakeup" when nothing is to be done, and after each VM run the choice
// between a new run (kRestartReasons) and the end of the process. "vylowakeup"
// is the only wake-up of the VM thread; every thread that gives it work sets
// it.
#pragma once

#include <cstdint>

#include "host/host.h"
#include "platform/wsys/headless_idle.h"

extern "C" {
// One step: starts a requested run, serves timers, events and Java for at
// most maxMs; the ms the loop may sleep (0 or less: none).
int32_t Vylo_runHostStep(int32_t maxMs);
// The loop, until a run ends without a restart.
void OPL_os_runVM(int32_t argc, const char* const* argv);
// The host's state callback: a current report of state 0 ends the loop.
int32_t OPL_os_vmStateCallback(int32_t a, int32_t isCurrent, int32_t previous, int32_t state, int32_t reason,
                               int32_t requestArgument);
// Any thread: request state 0 for good (no restart follows).
void OPL_os_requestExit();
void OPL_os_createWakeupEvent(void* systemQueue);
void OPL_os_clearEventQueue();
void OPL_os_wakeVM();
void OPL_os_waitForWakeup(int32_t ms);
// Any thread: posts a system event code (-1 requests exit); dropped while
// no system queue exists.
void OPL_os_postEvent(int32_t code);
}

namespace vylo::host {

constexpr int32_t kStepMillis = 50;  // Java time per step, and the background poll

// OPL_os_requestExit for a stop signal (host_stop_signals.h): it also ends
// a loop that has not begun yet.
void requestExitOnSignal();
// Creates "vylowakeup" (at process start, so no wait returns at once).
void createWakeupEvent();
// The VM operations the host step drives.
void useVmHooks(const VmRunHooks* hooks);
// End reason of the last run (0 before any run ended).
int32_t lastEndReason();
// The host's part of the input script's "idle": the VM thread asleep
// without a time-out, no wake-up pending, no native call under way; the
// mark counts the VM thread's sleeps that ended.
wsys::IdleAnswer vmIdleAnswer();
// Told of every code OPL_os_postEvent is given, on the posting thread,
// before the queue takes or drops it; null removes it. For tests.
using PostedEventObserver = void (*)(int32_t code);
void observePostedEvents(PostedEventObserver observer);

}  // namespace vylo::host
