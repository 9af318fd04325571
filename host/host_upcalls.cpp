// The upcalls with no Java code below them: the signals and the slice
// expiry that native threads call, and the host loop's drive of a VM run.
// Thin entries into the thread signals, the scheduler and the VM.
#include "vm/scheduler.h"
#include "vm/thread_sync.h"
#include "vm/upcalls.h"
#include "vm/vm_start.h"
#include "vm/vm_thread.h"

using namespace vylo;

ThreadSync* Vylo_GetCurrentThreadSync() { return VMThreads::getThreadSync(Scheduler::currentThread()); }

void Vylo_Signal(ThreadSync* sync) { ThreadSyncs::wake(sync); }
void Vylo_SignalB(ThreadSync* sync) { ThreadSyncs::wake(sync); }
void Vylo_SignalWithValue(ThreadSync* sync, int32_t value) { ThreadSyncs::wakeWithValue(sync, value); }
void Vylo_SignalWithValueB(ThreadSync* sync, int32_t value) { ThreadSyncs::wakeWithValue(sync, value); }
void Vylo_SignalWithValue2(ThreadSync* sync, int32_t value) { ThreadSyncs::wakeWithValue2(sync, value); }
void Vylo_SignalWithValue2B(ThreadSync* sync, int32_t value) { ThreadSyncs::wakeWithValue2(sync, value); }

void Vylo_SliceExpired() { Scheduler::setSliceExpired(); }

int32_t Vylo_StartVM(int32_t argc, const char* const* argv) { return VM::start(argc, argv); }
int32_t Vylo_RunScheduler(int32_t ms) { return VM::runForHost(ms); }
void Vylo_ShutdownVM() { VM::shutdown(); }
int32_t Vylo_GetExitCode() { return VM::exitCode(); }
