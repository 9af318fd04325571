// Natives of com.vylo.vm.AsyncNative over the kernel's asynchronous calls.
#include <cstdint>

#include "vm/async_call.h"

extern "C" {

int32_t vylo_native_AsyncNative_step() { return vylo::AsyncCalls::step() ? 1 : 0; }

int32_t vylo_native_AsyncNative_waitBufferSize() { return Vylo_waitBufferSize(); }

}  // extern "C"
