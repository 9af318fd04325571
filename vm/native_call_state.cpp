#include "vm/native_call_state.h"

#include "vm/fatal.h"
#include "vm/throw.h"

extern "C" {
vylo::NativeCallState vylo_native_call_state = {};
}

namespace vylo {

namespace {
NativeCallState& state() { return vylo_native_call_state; }
RegisterSaveRecord* firstRecord() { return reinterpret_cast<RegisterSaveRecord*>(state().base + 1); }
}  // namespace

void NativeCalls::activate(uint32_t* area, size_t words) {
  VYLO_ASSERT(words > 1 + ncs::kRecordWords);
  state().base = area;
  state().limit = area + words;
  resumeLevel(firstRecord());
}

void NativeCalls::deactivate() { state() = NativeCallState{}; }

RegisterSaveRecord* NativeCalls::previousRecord(const RegisterSaveRecord* record) {
  if (record == nullptr || record == firstRecord()) return nullptr;
  const uint32_t* marker = reinterpret_cast<const uint32_t*>(record) - ncs::kMarkerWords;
  return reinterpret_cast<RegisterSaveRecord*>(marker[0]);
}

void NativeCalls::resumeLevel(RegisterSaveRecord* record) {
  state().record = record;
  state().top = reinterpret_cast<uint32_t*>(record) + ncs::kRecordWords;
}

void NativeCalls::pushRoot(ObjectHeader** slot) {
  if (!active()) return;
  uint32_t*& Vylo_nativeCallStateAdr = state().top;
  uint32_t* Vylo_nativeCallStateLimit = state().limit;
  VYLO_ASSERT((Vylo_nativeCallStateAdr + 1) < Vylo_nativeCallStateLimit);
  *Vylo_nativeCallStateAdr++ = reinterpret_cast<uint32_t>(slot);
}

void NativeCalls::pushInteriorRoot(void** slot, ObjectHeader* base) {
  if (!active()) return;
  uint32_t*& Vylo_nativeCallStateAdr = state().top;
  uint32_t* Vylo_nativeCallStateLimit = state().limit;
  VYLO_ASSERT((Vylo_nativeCallStateAdr + 3) < Vylo_nativeCallStateLimit);
  Vylo_nativeCallStateAdr[0] = ncs::kInteriorRootTag;
  Vylo_nativeCallStateAdr[1] = reinterpret_cast<uint32_t>(slot);
  Vylo_nativeCallStateAdr[2] = reinterpret_cast<uint32_t>(base);
  Vylo_nativeCallStateAdr += 3;
}

void NativeCalls::enterUpcall() {
  VYLO_ASSERT(roomForLevel());
  uint32_t* marker = state().top;
  marker[0] = reinterpret_cast<uint32_t>(state().record);
  marker[1] = 0;
  resumeLevel(reinterpret_cast<RegisterSaveRecord*>(marker + ncs::kMarkerWords));
}

void NativeCalls::leaveUpcall() {
  uint32_t* marker = reinterpret_cast<uint32_t*>(state().record) - ncs::kMarkerWords;
  state().record = reinterpret_cast<RegisterSaveRecord*>(marker[0]);
  state().top = marker;
}

}  // namespace vylo

// vylo_call_java found no room for another level: the Java code is not run
// and its caller gets the error as if the code had thrown it.
extern "C" vylo::ObjectHeader* vylo_kernel_upcall_overflow() {
  VYLO_ASSERT(vylo::NativeCalls::active());  // Java is never called without a state
  return vylo::Throw::stackOverflowError();
}
