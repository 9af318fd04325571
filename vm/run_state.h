// What the kernel asks of the run-state block: the main isolate registers
// its ThreadSync and reports its state changes. The host keeps the block and
// defines these.
#pragma once

#include <cstdint>

namespace vylo {
struct ThreadSync;
}

extern "C" {
// VM thread. The callback's result (0 without one).
int32_t Vylo_reportState(int32_t a, int32_t isCurrent, int32_t previous, int32_t state, int32_t reason);
// Registers the main isolate's ThreadSync (or none); the address of the
// requested-state word. Once it returned, no request of another thread
// writes into the object it replaced.
int32_t* Vylo_setRunStateObject(vylo::ThreadSync* object);
}
