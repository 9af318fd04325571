// The classes the kernel reads by offset, checked against the layout the
// ROM builder gave their Java declarations.
#include "generated/rom_layout.h"
#include "vm/backtrace.h"
#include "vm/object_layout.h"
#include "vm/thread_layout.h"
#include "vm/throw.h"
#include "vm/vm_start.h"

namespace vylo {
namespace rl = romlayout;

static_assert(rl::Object::slot_hashCode == vt::kSlotHashCode && rl::Object::slot_equals == vt::kSlotEquals &&
              rl::Object::slot_toString == vt::kSlotToString);

static_assert(rl::Class::field_flags == cls::kFlags && rl::Class::field_name == cls::kName &&
              rl::Class::field_superclass == cls::kSuperclass && rl::Class::field_interfaces == cls::kInterfaces &&
              rl::Class::field_instanceSize == cls::kInstanceSize && rl::Class::field_depth == cls::kDepth &&
              rl::Class::field_vtableLength == cls::kVTableLength && rl::Class::field_vtable == cls::kVTable &&
              rl::Class::field_constructor == cls::kConstructor && rl::Class::field_staticInit == cls::kStaticInit &&
              rl::Class::field_classId == cls::kClassId && rl::Class::field_feature == cls::kFeature &&
              rl::Class::field_initState == cls::kInitState && rl::Class::field_methodCount == cls::kMethodCount &&
              rl::Class::field_fieldCount == cls::kFieldCount && rl::Class::kInstanceSize == cls::kRecords);

static_assert(rl::String::field_value == str::kValue && rl::String::field_offset == str::kOffset &&
              rl::String::field_count == str::kCount && rl::String::field_next == str::kNext &&
              rl::String::field_interned == str::kInterned && rl::String::field_inRom == str::kInRom &&
              rl::String::kInstanceSize == str::kInstanceSize);

static_assert(rl::Throwable::field_backtrace == throwable::kBacktrace &&
              rl::Throwable::field_message == throwable::kMessage &&
              rl::Throwable::kInstanceSize == throwable::kInstanceSize &&
              rl::Throwable::slot_getMessage == throwable::kSlotGetMessage &&
              rl::Throwable::slot_printStackTrace == throwable::kSlotPrintStackTrace);
static_assert(rl::BacktraceChunk::field_next == backtrace::kNext &&
              rl::BacktraceChunk::field_pc0 == backtrace::kFirstPc &&
              rl::BacktraceChunk::kInstanceSize == backtrace::kChunkSize);

static_assert(rl::Thread::field_vmThread == java_thread::kVMThread && rl::Thread::field_target == java_thread::kTarget &&
              rl::Thread::kInstanceSize == java_thread::kInstanceSize && rl::Thread::slot_run == java_thread::kSlotRun &&
              rl::Thread::slot_toString == java_thread::kSlotToString);

static_assert(rl::VMThread::field_stackTop == vmthread::kStackTop && rl::VMThread::field_framesTop == vmthread::kFramesTop &&
              rl::VMThread::field_savedSp == vmthread::kSavedSp && rl::VMThread::field_framesBase == vmthread::kFramesBase &&
              rl::VMThread::field_stackLimitBase == vmthread::kStackLimitBase &&
              rl::VMThread::field_stack == vmthread::kStack && rl::VMThread::field_callStateArea == vmthread::kCallStateArea &&
              rl::VMThread::field_thread == vmthread::kThread && rl::VMThread::field_runnable == vmthread::kRunnable &&
              rl::VMThread::field_joinMonitor == vmthread::kJoinMonitor && rl::VMThread::field_name == vmthread::kName &&
              rl::VMThread::field_basePriority == vmthread::kBasePriority &&
              rl::VMThread::field_effectivePriority == vmthread::kEffectivePriority &&
              rl::VMThread::field_reportedPriority == vmthread::kReportedPriority &&
              rl::VMThread::field_serial == vmthread::kSerial && rl::VMThread::field_state == vmthread::kState &&
              rl::VMThread::field_wakeUpTime == vmthread::kWakeUpTime && rl::VMThread::field_ready == vmthread::kReady &&
              rl::VMThread::field_timed == vmthread::kTimed && rl::VMThread::field_interrupted == vmthread::kInterrupted &&
              rl::VMThread::field_interruptibleWait == vmthread::kInterruptibleWait &&
              rl::VMThread::field_sliceCounter == vmthread::kSliceCounter &&
              rl::VMThread::field_tableIndex == vmthread::kTableIndex && rl::VMThread::field_creator == vmthread::kCreator &&
              rl::VMThread::field_timedNext == vmthread::kTimedNext && rl::VMThread::field_timedPrev == vmthread::kTimedPrev &&
              rl::VMThread::field_readyNext == vmthread::kReadyNext && rl::VMThread::field_readyPrev == vmthread::kReadyPrev &&
              rl::VMThread::field_waitNext == vmthread::kWaitNext && rl::VMThread::field_entryNext == vmthread::kEntryNext &&
              rl::VMThread::field_waitingOn == vmthread::kWaitingOn && rl::VMThread::field_blockedOn == vmthread::kBlockedOn &&
              rl::VMThread::field_appContext == vmthread::kAppContext &&
              rl::VMThread::field_nativeFrameMarker == vmthread::kNativeFrameMarker &&
              rl::VMThread::field_threadSync == vmthread::kThreadSync &&
              rl::VMThread::field_ownedMonitors == vmthread::kOwnedMonitors &&
              rl::VMThread::field_keepWaiting == vmthread::kKeepWaiting &&
              rl::VMThread::field_savedTop == vmthread::kSavedCallState &&
              rl::VMThread::field_savedStackLimit == vmthread::kSavedStackLimit &&
              rl::VMThread::field_savedReserveOpen == vmthread::kSavedReserveOpen &&
              rl::VMThread::kInstanceSize == vmthread::kInstanceSize);

static_assert(rl::Monitor::field_flags == monitor::kFlags && rl::Monitor::field_count == monitor::kCount &&
              rl::Monitor::field_owner == monitor::kOwner && rl::Monitor::field_waitSet == monitor::kWaitSet &&
              rl::Monitor::field_entryQueue == monitor::kEntryQueue && rl::Monitor::field_nextOwned == monitor::kNextOwned &&
              rl::Monitor::kInstanceSize == monitor::kInstanceSize);

static_assert(rl::ThreadSync::field_next == thread_sync::kNext && rl::ThreadSync::field_previous == thread_sync::kPrevious &&
              rl::ThreadSync::field_waiting == thread_sync::kWaiting &&
              rl::ThreadSync::field_signalled == thread_sync::kSignalled &&
              rl::ThreadSync::field_watched == thread_sync::kWatched && rl::ThreadSync::field_monitor == thread_sync::kMonitor &&
              rl::ThreadSync::field_result2 == thread_sync::kResult2 && rl::ThreadSync::field_result1 == thread_sync::kResult1 &&
              rl::ThreadSync::field_asyncCall0 == thread_sync::kAsyncCall &&
              rl::ThreadSync::kInstanceSize == thread_sync::kInstanceSize);

static_assert(rl::Isolate::field_arguments == isolate::kArguments && rl::Isolate::field_spare == isolate::kSpare &&
              rl::Isolate::field_runStateSync == isolate::kRunStateSync &&
              rl::Isolate::field_allowedState == isolate::kAllowedState &&
              rl::Isolate::field_requestedStateAddress == isolate::kRequestedStateAddress &&
              rl::Isolate::field_currentState == isolate::kCurrentState &&
              rl::Isolate::field_pendingState == isolate::kPendingState &&
              rl::Isolate::field_spareWord == isolate::kSpareWord && rl::Isolate::kInstanceSize == isolate::kInstanceSize);

// Exceptions the kernel makes without a constructor carry only Throwable's fields.
static_assert(rl::NullPointerException::kInstanceSize == throwable::kInstanceSize &&
              rl::OutOfMemoryError::kInstanceSize == throwable::kInstanceSize &&
              rl::StackOverflowError::kInstanceSize == throwable::kInstanceSize);

}  // namespace vylo
