// Numbers the kernel's assembly shares with its C++, kept once.
// They are offsets in the structs the shims read and write, the words of a
// suspended thread and the trap kinds. Plain #defines, so the .S files (run
// through the C preprocessor) and C++ read the same text; the C++ side checks
// each offset against its struct with static_asserts.
#pragma once

// NativeCallState (native_call_state.h): top, limit, record, base.
#define VYLO_NCS_TOP 0
#define VYLO_NCS_LIMIT 4
#define VYLO_NCS_RECORD 8
#define VYLO_NCS_BASE 12

// RegisterSaveRecord (native_call_state.h): r4-r9, fp, sp, pc.
#define VYLO_RECORD_WORDS 9
#define VYLO_RECORD_FP 24
#define VYLO_RECORD_SP 28
#define VYLO_RECORD_PC 32

// An upcall level: the marker (the record pointer before the upcall and an
// unused word), the level's record slot and spare words for its roots.
#define VYLO_MARKER_WORDS 2
#define VYLO_LEVEL_SPARE_WORDS 16
#define VYLO_LEVEL_WORDS (VYLO_MARKER_WORDS + VYLO_RECORD_WORDS + VYLO_LEVEL_SPARE_WORDS)

// ResumeState (unwinder.h): a register-save record, then the exception.
#define VYLO_RESUME_EXCEPTION 36

// JavaCall (java_call.h): code, args[4], result[2], exception.
#define VYLO_JAVA_CALL_CODE 0
#define VYLO_JAVA_CALL_ARGS 4
#define VYLO_JAVA_CALL_RESULT 20
#define VYLO_JAVA_CALL_EXCEPTION 28

// A suspended thread: these registers on its stack, lowest first
// (context_switch.S pushes and pops them; a new thread's are written in C++).
#define VYLO_SWITCH_REGISTERS {r4-r11, ip, lr}
#define VYLO_SWITCH_WORDS 10
#define VYLO_SWITCH_SL 6  // word index of sl (r10): the Java stack limit
#define VYLO_SWITCH_FP 7
#define VYLO_SWITCH_LR 9

// ObjectHeader, VTable and InterfaceTable (object_layout.h): the words the
// interface lookup walks (checked in type_check.cpp).
#define VYLO_OBJECT_VTABLE 0
#define VYLO_OBJECT_LOCK 8

// ClassDescriptor, FreeBlock (heap.h), the array words, the class flags that keep `new`
// off the allocator's assembly fast path and the flag of the classes whose new
// objects then record their backtrace in C++ (checked in heap.cpp).
#define VYLO_CLASS_FLAGS 12
#define VYLO_CLASS_INSTANCE_SIZE 28
#define VYLO_CLASS_VTABLE 36
#define VYLO_CLASS_NEW_IN_CXX 0x10000600
#define VYLO_CLASS_THROWABLE 0x08000000
// AllocationRegion (heap.h): top, limit, heap low and bitmap; objects up to
// the largest the region takes.
#define VYLO_REGION_TOP 0
#define VYLO_REGION_LIMIT 4
#define VYLO_REGION_HEAP_LOW 8
#define VYLO_REGION_BITMAP 12
#define VYLO_REGION_OBJECT_MAX 256
#define VYLO_VTABLE_SIZE_WORD (-4)
#define VYLO_VTABLE_SHIFT_MASK 3
#define VYLO_ARRAY_LENGTH 12
#define VYLO_ARRAY_DATA 16
#define VYLO_VTABLE_INTERFACES 4
#define VYLO_ITABLE_INTERFACE 0
#define VYLO_ITABLE_NEXT 4

// Trap kinds of compiled code (Throw::newByKind): X(id, kind, class).
#define VYLO_TRAP_KINDS(X)                         \
  X(NullPointer, 0, NullPointerException)          \
  X(Arithmetic, 1, ArithmeticException)            \
  X(ArrayIndex, 2, ArrayIndexOutOfBoundsException) \
  X(Error, 3, Error)                               \
  X(CallError, 5, Error) /* the error trap's */    \
  X(ClassCast, 6, ClassCastException)              \
  X(NoClassDef, 7, NoClassDefFoundError)
