// The run-state block: how the host and the application manager start and stop the VM.
// The requested state asks the VM to run or stop (3 run, 0 stop); the current
// state says what it does (0 not running, 1 started, others the manager's own).
// Owned by the VM thread; other native threads only call Vylo_setRunState,
// which stores words, wakes the run-state object and sets "vylowakeup".
#pragma once

#include <cstdint>

#include "layout/thread_layout.h"
#include "vm/run_state.h"

extern "C" {
using VyloStateCallback = int32_t (*)(int32_t a, int32_t isCurrent, int32_t previous, int32_t state,
                                      int32_t reason, int32_t requestArgument);

// Resets the block and stores the run's arguments and the callback.
void Vylo_initRunState(int32_t argc, const char* const* argv, VyloStateCallback callback);
// Any thread. True when current, requested and last reported state agree.
int32_t Vylo_setRunState(int32_t state, int32_t argument, int32_t* previousArgument);
// Vylo_reportState and Vylo_setRunStateObject: vm/run_state.h.
}

namespace vylo::host {

constexpr int32_t kStateStopped = 0;
constexpr int32_t kStateStarted = 1;
constexpr int32_t kStateRun = 3;

struct RunStateView {
  int32_t argc;
  const char* const* argv;
  int32_t requested;
  int32_t current;
  int32_t lastReported;
};
RunStateView runState();
// Every later run starts without arguments (the vector stays).
void dropRunArguments();

}  // namespace vylo::host
