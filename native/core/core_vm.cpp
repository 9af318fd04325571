// Natives of com.vylo.vm.VM and com.vylo.vm.Isolate: the exit, System's
// streams, the uncaught-exception handler, the device-identity provider,
// the ROM property lookup and the start-up class initialisers
// (the host's store answers VM.getHostProperty: OPL_os_getSystemProperty).
#include <cstdint>

#include "generated/rom_layout.h"
#include "vm/java_call.h"
#include "vm/throw.h"
#include "vm/vm_roots.h"
#include "vm/vm_start.h"

using namespace vylo;

extern "C" {

void vylo_native_VM_exit(int32_t code) { VM::exit(code); }

void vylo_native_VM_programStarts() { VM::programStarts(); }

void vylo_native_VM_setOut(ObjectHeader* out) { *VM::systemStream("out") = out; }

void vylo_native_VM_setErr(ObjectHeader* err) { *VM::systemStream("err") = err; }

StringObject* vylo_native_VM_getRomProperty(StringObject* key) {
  if (key == nullptr) Throw::raise(KnownClass::NullPointerException);
  return VmRoots::getProperty(key);
}

int32_t vylo_native_VM_stateRequest(int32_t state, int32_t reason) { return VM::stateRequest(state, reason); }

void vylo_native_VM_stateReport(int32_t state, int32_t reason) { VM::stateReport(state, reason); }

void vylo_native_VM_setUncaughtExceptionHandler(ObjectHeader* handler) { VM::setUncaughtHandler(handler); }

ObjectHeader* vylo_native_VM_setPropertyProvider(ObjectHeader* provider) { return VM::setPropertyProvider(provider); }

ObjectHeader* vylo_native_VM_propertyProvider() { return VM::propertyProvider(); }

ObjectHeader* vylo_native_VM_runStateSync() { return VM::runStateSync(); }

// Each entry is a class initialiser's body, called without arguments.
ObjectHeader* vylo_native_Isolate_runStartupInitialisers() {
  for (const uint32_t* entry = vylo_rom_startup_list; *entry != 0; entry++) {
    ObjectHeader* exception = callJava(*entry);
    if (exception != nullptr) return exception;
  }
  return nullptr;
}

void vylo_native_Isolate_setExceptFlag() { VM::setExceptFlag(); }

}  // extern "C"
