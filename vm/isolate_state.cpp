// The main isolate's state requests and reports: the application manager
// moves between its own numbered states; moving up needs the host's
// permission (its requested-state word), moving down never does.
#include "vm/run_state.h"
#include "vm/scheduler.h"
#include "vm/throw.h"
#include "vm/vm_start.h"

namespace vylo {

namespace {
IsolateObject* mainOrThrow() {
  auto* isolate = reinterpret_cast<IsolateObject*>(VM::mainIsolate());
  if (isolate == nullptr) Throw::raise(KnownClass::NullPointerException);
  return isolate;
}
}  // namespace

int32_t VM::stateRequest(int32_t state, int32_t reason) {
  IsolateObject* isolate = mainOrThrow();
  if (state == isolate->currentState) {
    isolate->pendingState = isolate->currentState;
    return kStateAlready;
  }
  if (state > isolate->currentState) {
    isolate->allowedState = __atomic_load_n(isolate->requestedStateAddress, __ATOMIC_ACQUIRE);
    if (state > isolate->allowedState) return kStateRefused;
  }
  isolate->pendingState = state;
  Vylo_reportState(0, 0, isolate->currentState, state, reason);
  return kStateRequested;
}

void VM::stateReport(int32_t state, int32_t reason) {
  IsolateObject* isolate = mainOrThrow();
  if (state == isolate->currentState) return;
  if (state == 0) Vylo_setRunStateObject(nullptr);
  int32_t previous = isolate->currentState;
  int32_t hostEnded = Vylo_reportState(0, 1, previous, isolate->pendingState, reason);
  isolate->currentState = isolate->pendingState;
  if (hostEnded != 0) Scheduler::wakeHost();
}

}  // namespace vylo
