// Natives of the native event dispatcher (com.vylo.vm.NativeEventDispatcher).
#include "vm/event_ring.h"

using namespace vylo;

extern "C" {

void vylo_native_NativeEventDispatcher_installDrain(ObjectHeader* drain) { EventRings::installDrain(drain); }

}  // extern "C"
