// Natives of java.lang.Thread over the scheduler's thread records, and of
// com.vylo.vm.ThreadSync.
#include <cstdint>

#include "vm/scheduler.h"
#include "vm/thread_sync.h"
#include "vm/throw.h"
#include "vm/vm_thread.h"

using namespace vylo;

namespace {
VMThread* recordOf(ObjectHeader* thread) {
  VMThread* t = reinterpret_cast<JavaThread*>(thread)->vmThread;
  if (t == nullptr) Throw::raise(KnownClass::IllegalThreadStateException);
  return t;
}
}  // namespace

extern "C" {

void vylo_native_Thread_create(ObjectHeader* self, ObjectHeader* name) {
  VMThreads::create(self, reinterpret_cast<JavaThread*>(self)->target, name);
}

ObjectHeader* vylo_native_Thread_currentThread() { return VMThreads::currentJavaThread(); }

void vylo_native_Thread_yield() { VMThreads::yield(); }

void vylo_native_Thread_sleep(uint32_t low, uint32_t high) {
  VMThreads::sleepMillis(static_cast<int64_t>(static_cast<uint64_t>(high) << 32 | low));
}

int32_t vylo_native_Thread_activeCount() { return Scheduler::activeCount(); }

void vylo_native_Thread_start(ObjectHeader* self) { VMThreads::start(recordOf(self), true); }

void vylo_native_Thread_interrupt(ObjectHeader* self) { VMThreads::interrupt(recordOf(self)); }

int32_t vylo_native_Thread_isAlive(ObjectHeader* self) { return VMThreads::isAlive(recordOf(self)) ? 1 : 0; }

void vylo_native_Thread_setPriority(ObjectHeader* self, int32_t priority) {
  VMThreads::setReportedPriority(recordOf(self), priority);
}

int32_t vylo_native_Thread_getPriority(ObjectHeader* self) { return recordOf(self)->reportedPriority; }

ObjectHeader* vylo_native_Thread_getName(ObjectHeader* self) { return VMThreads::name(recordOf(self)); }

void vylo_native_Thread_join(ObjectHeader* self) { VMThreads::joinForever(recordOf(self)); }

int32_t vylo_native_ThreadSync_waitTimed(ThreadSync* self, uint32_t low, uint32_t high) {
  int64_t micros = static_cast<int64_t>(static_cast<uint64_t>(high) << 32 | low);
  if (micros < 0) Throw::raise(KnownClass::IllegalArgumentException);
  return ThreadSyncs::waitTimed(self, micros) ? 1 : 0;
}

void vylo_native_ThreadSync_wake(ThreadSync* self) { ThreadSyncs::wake(self); }

void vylo_native_ThreadSync_wakeWithValue(ThreadSync* self, int32_t value) { ThreadSyncs::wakeWithValue(self, value); }

void vylo_native_ThreadSync_wakeWithValue2(ThreadSync* self, int32_t value) { ThreadSyncs::wakeWithValue2(self, value); }

}  // extern "C"
