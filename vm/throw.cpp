#include "vm/throw.h"

#include "vm/async_call.h"
#include "vm/backtrace.h"
#include "vm/compiled_frame.h"
#include "vm/fatal.h"
#include "vm/heap.h"
#include "vm/java_string.h"
#include "vm/native_call_state.h"
#include "vm/stack_limit.h"
#include "vm/unwinder.h"

namespace vylo {

ObjectHeader* Throw::stackOverflow_ = nullptr;
ObjectHeader* Throw::spareMonitorState_ = nullptr;
Throw::ThrowHook Throw::throwHook_ = nullptr;

ObjectHeader*& Throw::messageOf(ObjectHeader* exception) {
  return *reinterpret_cast<ObjectHeader**>(reinterpret_cast<uint8_t*>(exception) + layout::Throwable::message);
}

namespace {
ObjectHeader* preallocate(KnownClass k) {
  Heap::pinNextAllocation();
  ObjectHeader* e = Heap::newObjectOrNull(KnownClasses::get(k));
  if (e == nullptr) fatalError("heap too small for the preallocated errors");
  return e;
}

KnownClass classOfTrap(int kind) {
  switch (static_cast<TrapKind>(kind)) {
#define VYLO_TRAP_CASE(id, kindValue, cls) \
  case TrapKind::id:                       \
    return KnownClass::cls;
    VYLO_TRAP_KINDS(VYLO_TRAP_CASE)
#undef VYLO_TRAP_CASE
  }
  fatalError("unknown exception type");
}
// The message of a class-reference trap: the translator loads it into lr
// right before the BL to the trap, a pair no other code has (a BL overwrites
// lr). Anything else, a word that is no String among them, gives none.
ObjectHeader* trapMessageBefore(uint32_t pc) {
  if ((pc & 3) != 0 || (pc & 0xfff) < 4) return nullptr;  // the word before lies on the BL's page
  uint32_t load = *reinterpret_cast<const uint32_t*>(pc - 4);
  if ((load & 0xff7ff000u) != 0xe51fe000u) return nullptr;  // LDR lr, [pc, #+/-imm12]
  uint32_t imm = load & 0xfff;
  uint32_t literal = (load & (1u << 23)) ? pc + 4 + imm : pc + 4 - imm;
  if ((literal & 3) != 0) return nullptr;
  auto* o = *reinterpret_cast<ObjectHeader* const*>(literal);
  if (o == nullptr || !(Heap::contains(o) || isRomObject(o))) return nullptr;
  const ClassDescriptor* string = KnownClasses::find(KnownClass::String);
  return o->vtable != nullptr && o->vtable->klass == string ? o : nullptr;
}
}  // namespace

void Throw::preallocateErrors() {
  stackOverflow_ = preallocate(KnownClass::StackOverflowError);
  spareMonitorState_ = preallocate(KnownClass::IllegalMonitorStateException);
}

// ---------------------------------------------------------------- making

ObjectHeader* Throw::make(ClassDescriptor* cls) {
  ObjectHeader* e = Heap::newObjectOrNull(cls);
  if (e == nullptr) return Heap::outOfMemoryError();
  if ((cls->flags & cls::kThrowable) != 0) e = Backtrace::recordAtCurrentRecord(e);
  return e;
}

ObjectHeader* Throw::make(KnownClass k) { return make(KnownClasses::get(k)); }

ObjectHeader* Throw::makeWithMessage(ClassDescriptor* cls, ObjectHeader* message) {
  uint32_t* top = NativeCalls::top();
  NativeCalls::pushRoot(&message);
  ObjectHeader* e = make(cls);
  NativeCalls::restoreTop(top);
  if (e != Heap::outOfMemoryError()) messageOf(e) = message;
  return e;
}

void Throw::raise(KnownClass k) { throwWithTrace(make(k)); }

void Throw::raiseWithMessage(KnownClass k, const char* ascii) {
  StringObject* message = JavaString::fromAsciiOrNull(ascii);
  if (message == nullptr) throwWithTrace(Heap::outOfMemoryError());
  throwWithTrace(makeWithMessage(KnownClasses::get(k), &message->header));
}

ObjectHeader* Throw::newByKind(int kind, uint32_t pc, uint32_t fp) {
  ObjectHeader* e = Heap::newObjectOrNull(KnownClasses::get(classOfTrap(kind)));
  if (e == nullptr) return Heap::outOfMemoryError();
  if (kind == static_cast<int>(TrapKind::NoClassDef)) messageOf(e) = trapMessageBefore(pc);
  return Backtrace::recordThrowPoint(e, pc, fp);
}

// ---------------------------------------------------------------- throwing

void Throw::throwKindAt(int kind) {
  const RegisterSaveRecord* site = NativeCalls::currentRecord();
  throwWithTrace(newByKind(kind, site->pc, site->fp));
}

void Throw::athrow(ObjectHeader* exception) {
  if (exception == nullptr) throwKindAt(static_cast<int>(TrapKind::NullPointer));
  if (exception == stackOverflow_) StackLimit::openReserve();
  throwWithTrace(exception);
}

void Throw::throwWithTrace(ObjectHeader* exception) {
  if (throwHook_ != nullptr) throwHook_(exception);
  AsyncCalls::onThrow();  // the asynchronous call this throw abandons ends here
  Unwinder::unwind(exception);
}

uint32_t Throw::outermostFrame() {
  uint32_t outermost = 0;
  for (RegisterSaveRecord* record = NativeCalls::currentRecord(); record != nullptr && record->fp != 0;
       record = NativeCalls::previousRecord(record)) {
    for (uint32_t fp = record->fp; fp != 0;) {
      outermost = fp + frame::kCallerFp;
      uint32_t caller = callerFpOf(fp);
      if (caller != 0 && caller <= fp) return outermost;  // never follow a corrupt chain
      fp = caller;
    }
  }
  return outermost;
}

// ---------------------------------------------------------------- matching

bool Throw::handlerMatches(const VTable* exceptionVTable, const ClassDescriptor* catchClass) {
  if (catchClass == nullptr || exceptionVTable->klass == catchClass) return true;
  int depth = catchClass->depth;
  if (depth == 0) return true;  // java.lang.Object
  if (depth <= vt::kMaxAncestorDepth) return vtableAncestor(exceptionVTable, depth) == catchClass;
  const ClassDescriptor* c = exceptionVTable->klass;
  while (c != nullptr && c->depth > depth) c = c->superclass;
  return c == catchClass;
}

bool Throw::isInstanceOf(const ObjectHeader* exception, KnownClass k) {
  const ClassDescriptor* cls = KnownClasses::find(k);
  return exception != nullptr && cls != nullptr && handlerMatches(exception->vtable, cls);
}

}  // namespace vylo

// ---------------------------------------------------------------- trap entries

// Reached from the assembly shims, which wrote the register-save record of
// the compiled code that trapped (its pc is the trapping BL).
extern "C" [[noreturn]] void vylo_kernel_trap(int kind) { vylo::Throw::throwKindAt(kind); }

extern "C" [[noreturn]] void vylo_kernel_stack_overflow() {
  using namespace vylo;
  // A second overflow while the reserve is open would run below the stack.
  if (!StackLimit::openReserve()) fatalError("stack overflow while the stack reserve is in use");
  // The trapping method's body never started: its handlers and monitor do not apply.
  frameSlot(NativeCalls::currentRecord()->fp, frame::kFrameWord) = 0;
  Throw::throwWithTrace(Throw::stackOverflowError());
}

extern "C" [[noreturn]] void vylo_kernel_athrow(vylo::ObjectHeader* exception) { vylo::Throw::athrow(exception); }
