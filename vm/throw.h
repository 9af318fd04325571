// Java exceptions raised by the kernel and carried to their handlers.
//
// Every throw starts at the current register-save record of the native-call
// state: the compiled code that called the kernel entry, the trap or the
// native routine that is throwing (its pc is the call instruction). From
// there the unwinder walks the compiled frames outward. Throwing leaves C++
// frames by a non-local jump: no destructor, held lock or heap allocation
// may be live on a path that throws.
#pragma once

#include <cstdint>

#include "generated/java_layout.h"
#include "vm/asm_constants.h"
#include "vm/known_classes.h"
#include "layout/object_layout.h"

namespace vylo {

// Trap kinds of compiled code (the list is in asm_constants.h).
enum class TrapKind : int {
#define VYLO_TRAP_ID(id, kind, cls) id = kind,
  VYLO_TRAP_KINDS(VYLO_TRAP_ID)
#undef VYLO_TRAP_ID
};

class Throw {
 public:
  // Creates the StackOverflowError and the spare IllegalMonitorStateException
  // (VM start, after the heap).
  static void preallocateErrors();
  // Drops the errors of a previous run, whose heap is gone (VM restart).
  static void forgetPreallocatedErrors() { stackOverflow_ = spareMonitorState_ = nullptr; }
  static ObjectHeader* stackOverflowError() { return stackOverflow_; }
  static void visitRoots(void (*visit)(ObjectHeader** slot, void* context), void* context) {
    visit(&stackOverflow_, context);
    visit(&spareMonitorState_, context);
  }
  static ObjectHeader* spareMonitorStateError() { return spareMonitorState_; }

  // A new exception of a kernel class, no constructor run, its backtrace
  // taken at the current record; the preallocated OutOfMemoryError when the
  // heap is full. Never throws.
  static ObjectHeader* make(KnownClass k);
  static ObjectHeader* make(ClassDescriptor* cls);
  static ObjectHeader* makeWithMessage(ClassDescriptor* cls, ObjectHeader* message);
  // The exception's message field (a String or null).
  static ObjectHeader*& messageOf(ObjectHeader* exception);
  // make then throw.
  [[noreturn]] static void raise(KnownClass k);
  [[noreturn]] static void raiseWithMessage(KnownClass k, const char* ascii);

  // The exception of a trap kind, its backtrace starting at pc in frame fp.
  // Unknown kinds are fatal ("unknown exception type").
  static ObjectHeader* newByKind(int kind, uint32_t pc, uint32_t fp);
  // Raises kind at the current record's call site (the traps).
  [[noreturn]] static void throwKindAt(int kind);
  // The athrow bytecode and every rethrow: null throws a NullPointerException
  // at the call site; the backtrace of an exception is kept.
  [[noreturn]] static void athrow(ObjectHeader* exception);
  [[noreturn]] static void throwWithTrace(ObjectHeader* exception);

  static bool handlerMatches(const VTable* exceptionVTable, const ClassDescriptor* catchClass);
  static bool isInstanceOf(const ObjectHeader* exception, KnownClass k);

  // The address of the caller-fp slot of the current thread's outermost
  // compiled frame, across every upcall; 0 when no Java runs below.
  static uint32_t outermostFrame();

  // Run by every throw (a hook for -Xexcept and abandoned asynchronous calls).
  using ThrowHook = void (*)(ObjectHeader* exception);
  static void setThrowHook(ThrowHook hook) { throwHook_ = hook; }

 private:
  static ObjectHeader* stackOverflow_;
  static ObjectHeader* spareMonitorState_;
  static ThrowHook throwHook_;
};

}  // namespace vylo
