// Invocations, allocation, type checks, athrow, monitors and class
// initialisation at first use. Every call spills the stack values held in
// scratch registers, passes argument words in r0-r3 and the outgoing area,
// and leaves its result in r0 (r1).
#include <algorithm>

#include "classes/class_space.h"
#include "classes/constant_pool.h"
#include "classes/descriptor_codec.h"
#include "classes/descriptors.h"
#include "classes/linker.h"
#include "classes/method_lookup.h"
#include "compiler/classfile/bytecodes.h"
#include "compiler/translate/method_translator.h"
#include "classes/assertion.h"

namespace vylo {

using namespace arm;

namespace {
uint32_t bit(Reg r) { return 1u << r; }
}  // namespace

CallShape callShape(uint16_t descriptor) {
  CallShape shape;
  shape.argumentWords = DescriptorCodec::argumentWords(descriptor);
  DescriptorCodec::Decoder d(descriptor);
  for (int previous = 0, i = 0; i < 512; i++) {
    int next = d.next();
    if (next == 0) break;
    if (next == 14) {
      shape.returnWords = type::isWide(previous) ? 2 : 1;
      switch (previous) {
        case type::kLong: shape.returnType = stacktype::kLong; break;
        case type::kDouble: shape.returnType = stacktype::kDouble; break;
        case type::kFloat: shape.returnType = stacktype::kFloat; break;
        case type::kBoolean: case type::kByte: case type::kChar: case type::kShort: case type::kInt:
          shape.returnType = stacktype::kInt;
          break;
        default: shape.returnType = stacktype::kReference;
      }
      break;
    }
    previous = next;
  }
  return shape;
}

// The initialiser to call before a static use of cls: the first class up
// the superclass chain that declares one, unless the walk meets a class of
// the image, an initialised class (outside image stores) or the class being
// compiled and its superclasses, which are initialised already.
void MethodTranslator::emitClassInitCall(ClassDescriptor* cls) {
  for (ClassDescriptor* c = cls; c != nullptr; c = c->superclass) {
    if (c->flags & cls::kRom) return;
    if ((c->flags & cls::kInitialized) && !e_.store().isImageStore()) return;
    for (ClassDescriptor* own = method_->klass; own != nullptr; own = own->superclass) {
      if (own == c) return;
    }
    ClassInfo* info = ClassInfo::of(c);
    if (info == nullptr) return;
    for (MethodInfo& m : info->methods) {
      if (!m.is(methodflag::kClassInitializer)) continue;
      stack_->spillBelow(0);
      callMethodDirect(m);
      forgetMemoryFacts();
      return;
    }
  }
}

void MethodTranslator::callMethodDirect(MethodInfo& callee) {
  if (callee.code != 0 && !chain::isPending(callee.code) && inStoreForm_.count(&callee) == 0) {
    // Code of an earlier run or of the ROM: the store's own address when it
    // holds that code, else a call to the real address.
    uint32_t own = e_.store().storeAddressOf(callee.code);
    if (own != 0) {
      e_.emitBranch(Cond::AL, true, own);
    } else {
      e_.emitCall(Cond::AL, true, Operand::of(callee.code));
    }
    return;
  }
  bool waiting = callee.code == 0 || chain::isPending(callee.code);
  uint32_t chain = e_.emitBranch(Cond::AL, true, callee.code);
  if (waiting) {
    if (callee.code == 0) pendingCallees_.push_back(&callee);
    callee.code = chain;
  }
}

bool MethodTranslator::translateTailCall(int arguments) {
  OperandStack& s = *stack_;
  bool adds = u1(nextPc_) == bc::iadd;
  if (s.depth() != arguments + (adds ? 1 : 0)) return false;
  noteCallToMethod(*method_);
  // The arguments into their locals, the last first, as istores would.
  for (int j = arguments - 1; j >= 0; j--) storeTopInLocal(j, stacktype::kInt, 1);
  Reg sum, count;
  int offset;
  bool sumInRegister = frame_.localRegister(accumulator_, &sum, &offset);
  bool countInRegister = frame_.localRegister(accumulator_ + 1, &count, &offset);
  if (adds) {
    Reg x = s.forReading(0);
    if (!sumInRegister) {
      sum = s.scratch(1, bit(x));
      loadLocal(e_, frame_, accumulator_, sum);
    }
    e_.emitDNM(ARMI_ADD, sum, sum, fieldM(x));
    if (!sumInRegister) storeLocal(e_, frame_, accumulator_, sum, bit(x));
    s.drop(1);
  }
  emitYieldPoint();
  if (!countInRegister) {
    count = IP;
    loadLocal(e_, frame_, accumulator_ + 1, count);
  }
  e_.emitDNK(ARMI_SUB | kSetFlags, count, count, 1);
  if (!countInRegister) storeLocal(e_, frame_, accumulator_ + 1, count, 0);
  e_.emitBranch(Cond::NE, false, tailHead_);
  // Jumps enough for one frame: a real call, whose frame takes stack.
  for (int j = 0; j < arguments; j++) loadLocal(e_, frame_, j, static_cast<Reg>(j));
  callMethodDirect(*method_);
  s.pushRegister(R0, stacktype::kInt);
  translateReturn(bc::ireturn);
  for (int skipped = nextPc_, end = nextPc_ + (adds ? 2 : 1); skipped < end; skipped++) {
    e_.store().noteBytecode(e_.pc(), skipped);
  }
  nextPc_ += adds ? 2 : 1;  // past the iadd and the ireturn
  return true;
}

// Class.instantiate when the callee is Class.newInstance, else null: the
// constructor's access depends on the calling class, which compiled code
// passes as a further argument.
static MethodInfo* instantiateInPlaceOf(const MethodInfo& callee) {
  if (Linker::nameOf(callee.klass) != "java.lang.Class" || MethodLookup::nameOf(callee) != "newInstance") {
    return nullptr;
  }
  int32_t name = ClassSpace::current().methodNames.intern("instantiate");
  if (name <= 0) return nullptr;
  uint16_t descriptor = DescriptorCodec::encodeMethod("(Ljava.lang.Class;)Ljava.lang.Object;");
  return const_cast<MethodInfo*>(MethodLookup::findDeclared(callee.klass, static_cast<SymbolId>(name), descriptor));
}

bool MethodTranslator::translateInvoke(int op) {
  using namespace bc;
  // The verifier marks every method that calls, and the frame is laid out
  // by that mark. Code it refused or never saw is translated by the tests
  // only: its unmarked invoke makes the method a trap.
  if (!method_->is(methodflag::kInvokes)) {
    VYLO_ASSERT(!(method_->klass->flags & cls::kVerified));
    formatError();
  }
  OperandStack& s = *stack_;
  uint32_t expected = op == invokestatic ? cp::kStaticCall
                      : op == invokeinterface ? cp::kInterfaceCall
                      : op == invokespecial ? (method_->klass->flags & cls::kSuper)
                                            : 0;
  int index = u2(pc_ + 1);
  CallShape named = callShape(pool_->memberCode(index));
  if (trapMissingMemberClass(index, named.argumentWords + (op == invokestatic ? 0 : 1), named.returnWords,
                             named.returnType)) {
    return true;
  }
  auto* callee = const_cast<MethodInfo*>(pool_->resolveMethod(index, expected));
  if (op == invokevirtual) {
    if (MethodInfo* instantiate = instantiateInPlaceOf(*callee)) {
      ClassDescriptor* caller = method_->klass;
      s.push({Where::Object, static_cast<int32_t>(reinterpret_cast<uint32_t>(caller)), stacktype::kReference, true});
      if (caller->flags & cls::kDefinedFromClassFile) caller->flags |= cls::kNonPrivateCtor;
      callee = instantiate;
    }
  }
  // java.lang.Object's constructor is empty: calling it does nothing (its
  // receiver, a new object or a constructor's `this`, is never null).
  if (op == invokespecial && callee->klass->superclass == nullptr && callee->is(methodflag::kConstructor)) {
    s.drop(1);
    return true;
  }
  CallShape shape = callShape(callee->descriptor);
  int arguments = shape.argumentWords + (op == invokestatic ? 0 : 1);
  if (op == invokestatic && callee == method_ && std::binary_search(tailCalls_.begin(), tailCalls_.end(), pc_) &&
      translateTailCall(arguments)) {
    return false;
  }
  if (op == invokestatic) emitClassInitCall(callee->klass);
  int32_t receiverKey = op == invokestatic ? 0 : s.at(s.depth() - arguments).key;
  bool receiverKnown = op == invokestatic || s.at(s.depth() - arguments).nonNull || facts_.isNonNull(receiverKey) ||
                       (op == invokespecial && callee->is(methodflag::kConstructor));
  // A native callee gets its register save even when reached through a table;
  // a leaf native needs none.
  bool savesRegisters =
      (callee->is(method::kNativeCall) || callee->is(method::kNative)) && !callee->is(methodflag::kLeafNative);
  ClassDescriptor* owner = callee->klass;
  bool dispatch = (op == invokevirtual || op == invokeinterface) && callee->slot >= 0 &&
                  !callee->is(method::kFinal) && !(owner->flags & cls::kFinal) &&
                  ((owner->flags & cls::kRom) || callee->is(methodflag::kOverridden) ||
                   (owner->flags & cls::kInterface));
  if (!dispatch && op != invokestatic && arguments == 1 && !savesRegisters && emitGetterInPlace(*callee)) {
    return true;
  }
  if (!dispatch && op == invokevirtual && arguments == 1 && emitBufferToStringInPlace(*callee, receiverKnown, receiverKey)) {
    return true;
  }
  // A string constant as the last argument, for in-place forms that take its text.
  literalArgument_ = nullptr;
  if (arguments > 0) {
    const Slot& last = s.at(s.depth() - 1);
    if (last.where == Where::Object && last.type == stacktype::kReference) {
      literalArgument_ = reinterpret_cast<const StringObject*>(static_cast<uintptr_t>(static_cast<uint32_t>(last.value)));
    }
  }
  callPrepare(arguments);
  if (!receiverKnown) {
    // Dispatch through the vtable reads it first: null faults there.
    // So does an in-place form whose first load is from the receiver.
    bool probed = dispatch && !(owner->flags & cls::kInterface) && !savesRegisters;
    if (!probed && !dispatch && intrinsicLoadsFromReceiver(*callee)) {
      mayFault_ = true;
    } else if (!probed) {
      emitNullProbe(R0);
    }
    facts_.addNonNull(receiverKey);
  }
  if (savesRegisters) e_.emitCall(Cond::AL, true, Operand::entry(KernelEntry::SaveRegisters));
  if (dispatch) {
    if (owner->flags & cls::kInterface) {
      e_.loadLiteral(IP, objectLiteral(owner));
      if (arguments < 4) {
        // The receiver's first interface table tested in line, through r3
        // (free below four argument words): a class that implements one
        // interface, or this one first, needs no lookup call. Unsigned
        // r3 >= 1 (CS): there is a table to read; a class with none goes to the
        // lookup, which raises the error.
        e_.emitLSO(ARMI_LDR, R3, R0, obj::kVTable);
        e_.emitLSO(ARMI_LDR, R3, R3, vt::kInterfaces);
        e_.emitNK(ARMI_CMP, R3, 1);
        e_.emitLSO(ARMI_LDR, LR, R3, vt::itIface, Cond::CS);
        e_.emitNM(ARMI_CMP, LR, fieldM(IP), Cond::CS);
        e_.emitDM(ARMI_MOV, IP, fieldM(R3), Cond::EQ);
        e_.emitCall(Cond::NE, true, Operand::entry(KernelEntry::InterfaceLookup));
      } else {
        e_.emitCall(Cond::AL, true, Operand::entry(KernelEntry::InterfaceLookup));
      }
    } else {
      e_.emitLSO(ARMI_LDR, IP, R0, obj::kVTable);
    }
    // A receiver of exactly its declared class calls that class's method
    // directly: a call whose target the processor knows ahead. That call
    // comes last, so that its return lands on the code that follows (the
    // emulator charges for every jump between its blocks).
    uint32_t sameClass = 0;
    ClassDescriptor* declared = op == invokevirtual && !callee->isAbstract() ? guessedReceiverClass(index) : nullptr;
    if (declared != nullptr) {
      e_.loadLiteral(LR, objectLiteral(declared));
      e_.emitLSO(ARMI_LDR, LR, LR, cls::kVTable);
      e_.emitNM(ARMI_CMP, IP, fieldM(LR));
      sameClass = e_.emitBranch(Cond::EQ, false, 0);
    }
    int32_t offset = callee->slot * 4 + vt::kFirstSlot;
    std::optional<Operand> cache;
    // The cache's code tests the vtable with r3, free when the call has
    // fewer than four argument words.
    if (!(owner->flags & cls::kInterface) && offset < 4096 && arguments < 4) cache = e_.store().newCallCache(offset);
    if (cache) {
      // The site's cache learns its receivers (vm/call_caches.h).
      e_.emitCall(Cond::AL, true, *cache);
    } else {
      if (offset >= 4096) {
        e_.emitDNK(ARMI_ADD, IP, IP, static_cast<uint32_t>(offset & ~0xfff));
        offset &= 0xfff;
      }
      e_.reserve(8);  // no pool between the return address and the call
      e_.emitDM(ARMI_MOV, LR, fieldM(PC));
      e_.emitLSO(ARMI_LDR, PC, IP, offset);
    }
    if (declared != nullptr) {
      uint32_t called = e_.emitBranch(Cond::AL, false, 0);
      e_.bindLabel(sameClass);
      callMethodDirect(*callee);
      e_.bindLabel(called);
    }
    noteCallToMethod(*callee);
  } else if (std::optional<std::vector<uint32_t>> body = tinyBodyOf(*callee)) {
    for (uint32_t word : *body) e_.emit(word);
  } else if (!emitIntrinsic(*callee)) {
    callMethodDirect(*callee);
    noteCallToMethod(*callee);
  }
  forgetMemoryFacts();
  pushResult(shape.returnWords, shape.returnType);
  // The code called is the callee's own: one that returns its receiver
  // yields the receiver, non-null past the check above.
  if (!dispatch && op != invokestatic && callee->is(methodflag::kReturnsThis)) s.at(s.depth() - 1).nonNull = true;
  return true;
}

void MethodTranslator::trapNoClassDef(const std::string& why) {
  if (ObjectHeader* message = why.empty() ? nullptr : ClassSpace::current().memory.internString(why)) {
    e_.loadLiteral(LR, objectLiteral(message));
  }
  trapIf(Cond::AL, KernelEntry::NoClassDefTrap);
}

// A class for new, checkcast, instanceof and the array instructions; null,
// with *why, when it cannot be resolved (the instruction then traps when
// reached).
static ClassDescriptor* classOrNull(MethodTranslator& t, int op, int index, std::string* why) {
  ClassDescriptor* cls = nullptr;
  LinkStatus status = guard([&] {
    if (op == bc::anewarray) {
      cls = t.pool().arrayClassOf(index);
    } else if (op == bc::newarray) {
      cls = Descriptors::primitiveArrayClass(index);
    } else {
      cls = t.pool().resolveClass(index, false);
    }
  });
  if (status && status->kind == LinkError::kOutOfMemory) raise(*status);
  if (status) *why = status->message;
  if (status || cls == nullptr) return nullptr;
  return cls;
}

bool MethodTranslator::trapMissingMemberClass(int memberIndex, int popWords, int pushWords, int8_t pushType) {
  LinkStatus status = guard([&] { pool_->resolveClass(pool_->memberClassIndex(memberIndex), false); });
  if (status && status->kind == LinkError::kOutOfMemory) raise(*status);
  // Other failures (an inaccessible class) are the member's, reported by its resolution.
  if (!status || status->kind != LinkError::kNoClassDefFound) return false;
  callPrepare(popWords);
  trapNoClassDef(status->message);
  if (pushWords > 0) stack_->pushConstant(0, pushType);
  if (pushWords > 1) {
    stack_->pushConstant(0, pushType == stacktype::kLong ? stacktype::kLongHigh : stacktype::kDoubleHigh);
  }
  return true;
}

// The class a virtual call's receiver most likely has: the class the call
// names, when it can have instances of its own and is not Object (whose
// methods are called on everything). Null when there is none to guess.
ClassDescriptor* MethodTranslator::guessedReceiverClass(int memberIndex) {
  ClassDescriptor* named = nullptr;
  LinkStatus status = guard([&] { named = pool_->resolveClass(pool_->memberClassIndex(memberIndex), false); });
  if (status && status->kind == LinkError::kOutOfMemory) raise(*status);
  if (status || named == nullptr || named->superclass == nullptr) return nullptr;
  if (named->flags & (cls::kAbstract | cls::kInterface | cls::kArray)) return nullptr;
  return named;
}

// A class whose objects the code takes from the heap's allocation region
// itself: laid out, small, and of none of the kinds the kernel finishes
// (interfaces and abstract classes it refuses, throwables it gives a
// backtrace, cleanup objects it lists).
bool MethodTranslator::allocatesInline(const ClassDescriptor* cls) {
  constexpr uint32_t kKernelMade = cls::kInterface | cls::kAbstract | cls::kThrowable | cls::kCleanup;
  return (cls->flags & kKernelMade) == 0 && cls->instanceSize >= 0 &&
         static_cast<uint32_t>(cls->instanceSize) <= region::kObjectMax;
}

// new: the object is the region's top, which moves past it; the object
// gets its class's vtable (the region is cleared memory) and its bitmap
// bit. When the region cannot hold it (none open: the kernel closes it
// while it pins, collects or stresses), the kernel's entry makes it. The
// fast path is reached by a branch over the call rather than by
// conditional instructions: the emulator pays for every conditional
// instruction as for a branch, and real cores skip the call just as well.
void MethodTranslator::emitInlineNew(ClassDescriptor* cls) {
  callPrepare(0);
  const uint32_t size = (static_cast<uint32_t>(cls->instanceSize) + 31) & ~31u;
  e_.loadLiteral(IP, {LiteralKind::DataRef, Operand::variable(KernelVariable::HeapRegion)});
  // Two loads rather than a load-multiple, whose every word the emulator
  // checks for alignment.
  e_.emitLSO(ARMI_LDR, R0, IP, region::kTop);
  e_.emitLSO(ARMI_LDR, R1, IP, region::kLimit);
  e_.emitDNK(ARMI_ADD, R2, R0, size);
  e_.emitNM(ARMI_CMP, R2, fieldM(R1));
  e_.loadLiteral(R1, objectLiteral(cls));
  uint32_t fits = e_.emitBranch(Cond::LS, false, 0);
  e_.emitDM(ARMI_MOV, R0, fieldM(R1));
  uint32_t made = emitAllocationCall(KernelEntry::NewObject);
  e_.bindLabel(fits);
  e_.emitLSO(ARMI_STR, R2, IP, region::kTop);
  e_.emitLSO(ARMI_LDR, R2, R1, cls::kVTable);
  e_.emitLSO(ARMI_STR, R2, R0, obj::kVTable);
  emitMarkAllocated(R0, IP, R2, R3, LR);
  e_.bindLabel(made);
  forgetMemoryFacts();
  pushResult(1, stacktype::kReference);
}

// The kernel's allocation entry for what the region cannot hold, then a
// branch over the fast path that follows; returns that branch's chain.
uint32_t MethodTranslator::emitAllocationCall(KernelEntry entry) {
  e_.emitCall(Cond::AL, true, Operand::entry(entry));
  return e_.emitBranch(Cond::AL, false, 0);
}

// Sets the bitmap bit of the object in `object`: the bit of granule
// g = (object - heap low) / 32 is bit g % 32 of word g / 32. The region's
// address comes in `region`; it, t1, t2 and one are overwritten.
void MethodTranslator::emitMarkAllocated(Reg object, Reg region, Reg t1, Reg t2, Reg one) {
  e_.emitLSO(ARMI_LDR, t1, region, region::kHeapLow);
  e_.emitLSO(ARMI_LDR, t2, region, region::kBitmap);
  e_.emitDNM(ARMI_SUB, t1, object, fieldM(t1));
  e_.emitDM(ARMI_MOV, region, shiftedByImmediate(t1, Shift::LSR, 10));
  e_.emitDNM(ARMI_ADD, t2, t2, shiftedByImmediate(region, Shift::LSL, 2));
  e_.emitLSO(ARMI_LDR, region, t2, 0);
  e_.emitDM(ARMI_MOV, t1, shiftedByImmediate(t1, Shift::LSR, 5));
  e_.emitDNK(ARMI_AND, t1, t1, 31);
  e_.emitDK(ARMI_MOV, one, 1);
  e_.emitDNM(ARMI_ORR, region, region, shiftedByRegister(one, Shift::LSL, t1));
  e_.emitLSO(ARMI_STR, region, t2, 0);
}

// newarray and anewarray as new above, for arrays of up to the region's
// largest object; a negative length, a longer array or a full region call
// the kernel's entry, which throws or makes it. r0 is the length.
void MethodTranslator::emitInlineNewArray(ClassDescriptor* cls, int shift) {
  callPrepare(1);
  const uint32_t longest = (region::kObjectMax - array::kHeaderSize) >> shift;
  e_.loadLiteral(IP, {LiteralKind::DataRef, Operand::variable(KernelVariable::HeapRegion)});
  e_.emitNK(ARMI_CMP, R0, longest);  // unsigned: a negative length is longer
  uint32_t tooLong = e_.emitBranch(Cond::HI, false, 0);
  e_.emitDM(ARMI_MOV, R1, shiftedByImmediate(R0, Shift::LSL, static_cast<uint32_t>(shift)));
  e_.emitDNK(ARMI_ADD, R1, R1, array::kHeaderSize + 31);
  e_.emitDNK(ARMI_BIC, R1, R1, 31);
  e_.emitLSO(ARMI_LDR, R2, IP, region::kTop);
  e_.emitLSO(ARMI_LDR, R3, IP, region::kLimit);
  e_.emitDNM(ARMI_ADD, R1, R2, fieldM(R1));
  e_.emitNM(ARMI_CMP, R1, fieldM(R3));
  uint32_t fits = e_.emitBranch(Cond::LS, false, 0);
  e_.bindLabel(tooLong);
  e_.loadLiteral(R1, objectLiteral(cls));
  uint32_t made = emitAllocationCall(KernelEntry::NewArray);
  e_.bindLabel(fits);
  e_.emitLSO(ARMI_STR, R1, IP, region::kTop);
  e_.loadLiteral(R1, objectLiteral(cls));
  e_.emitLSO(ARMI_LDR, R3, R1, cls::kVTable);
  e_.emitLSO(ARMI_STR, R3, R2, obj::kVTable);
  e_.emitLSO(ARMI_STR, R0, R2, array::kLength);
  emitMarkAllocated(R2, IP, R3, LR, R0);
  e_.emitDM(ARMI_MOV, R0, fieldM(R2));
  e_.bindLabel(made);
  forgetMemoryFacts();
  pushResult(1, stacktype::kReference);
}

// A final class that is no array: an object is an instance of it exactly
// when its class is that class.
bool MethodTranslator::isExactClass(const ClassDescriptor* cls) {
  return (cls->flags & cls::kFinal) && !(cls->flags & (cls::kArray | cls::kInterface));
}

// checkcast to such a class inline: null passes, another class traps.
void MethodTranslator::emitExactCheckCast(ClassDescriptor* cls) {
  OperandStack& s = *stack_;
  int top = s.depth() - 1;
  Reg o = s.forReading(top);
  Reg c = s.scratch(top & 3, bit(o));
  Reg k = s.scratch((top + 1) & 3, bit(o) | bit(c));
  e_.loadLiteral(c, objectLiteral(cls));
  e_.testZero(o);
  e_.emitLSO(ARMI_LDR, k, o, obj::kVTable, Cond::NE);
  e_.emitLSO(ARMI_LDR, k, k, vt::kClass, Cond::NE);
  e_.emitNM(ARMI_CMP, k, fieldM(c), Cond::NE);
  trapIf(Cond::NE, KernelEntry::ClassCastTrap);
}

// instanceof such a class inline: 1 when the object's class is it.
void MethodTranslator::emitExactInstanceOf(ClassDescriptor* cls) {
  OperandStack& s = *stack_;
  takeDestinationHint(1);
  int top = s.depth() - 1;
  Reg o = s.forReading(top);
  s.drop(1);
  Reg d = resultRegister();
  Reg c = s.scratch(top & 3, bit(o) | bit(d));
  Reg k = s.scratch((top + 1) & 3, bit(o) | bit(d) | bit(c));
  e_.loadLiteral(c, objectLiteral(cls));
  e_.emitDM(ARMI_MOV | kSetFlags, k, fieldM(o));
  e_.emitLSO(ARMI_LDR, k, o, obj::kVTable, Cond::NE);
  e_.emitLSO(ARMI_LDR, k, k, vt::kClass, Cond::NE);
  e_.emitNM(ARMI_CMP, k, fieldM(c));
  e_.emitDK(ARMI_MOV, d, 1, Cond::EQ);
  e_.emitDK(ARMI_MOV, d, 0, Cond::NE);
  s.pushRegister(d, stacktype::kInt);
}

bool MethodTranslator::translateObject(int op) {
  using namespace bc;
  OperandStack& s = *stack_;
  auto pushClass = [&](ClassDescriptor* cls) {
    s.push({Where::Object, static_cast<int32_t>(reinterpret_cast<uint32_t>(cls)), stacktype::kReference, true});
  };
  switch (op) {
    case athrow:
      callEntry(KernelEntry::Athrow, 1, 0, 0);
      return false;
    case monitorenter:
    case monitorexit:
      callPrepare(1);
      emitThinLock(op == monitorenter, R0);
      forgetMemoryFacts();
      return true;
    default: break;
  }
  int index = op == newarray ? u1(pc_ + 1) : u2(pc_ + 1);
  std::string why;
  ClassDescriptor* cls = classOrNull(*this, op, index, &why);
  int taken = op == new_ ? 0 : op == multianewarray ? u1(pc_ + 3) : 1;
  if (cls == nullptr) {
    callPrepare(taken);
    trapNoClassDef(why);
    s.pushConstant(0, op == instanceof ? stacktype::kInt : stacktype::kReference);
    return true;
  }
  switch (op) {
    case new_:
      emitClassInitCall(cls);
      if (cls->flags & cls::kDefinedFromClassFile) cls->flags |= cls::kNonPrivateCtor;
      if (allocatesInline(cls)) {
        emitInlineNew(cls);
      } else {
        pushClass(cls);
        callEntry(KernelEntry::NewObject, 1, 1, stacktype::kReference);
      }
      s.top().nonNull = true;
      return true;
    case newarray:
    case anewarray: {
      const Slot& count = s.top();
      int32_t length = count.where == Where::Constant && count.value >= 0 ? count.value : -1;
      if (cls->instanceSize >= 0) {
        emitInlineNewArray(cls, op == anewarray ? 2 : elementShift(u1(pc_ + 1)));
      } else {
        pushClass(cls);
        callEntry(KernelEntry::NewArray, 2, 1, stacktype::kReference);
      }
      s.top().nonNull = true;
      s.top().arrayLength = length;
      return true;
    }
    case multianewarray: {
      int dimensions = taken;
      std::vector<ClassDescriptor*> levels{cls};  // levels[k]: the class with k dimensions fewer
      for (int k = 1; k < dimensions; k++) {
        if (!(levels.back()->flags & cls::kArray)) formatError();
        levels.push_back(levels.back()->superclass);
      }
      if (dimensions < 1 || !(levels.back()->flags & cls::kArray)) formatError();
      pushClass(levels[dimensions - 1]);
      callEntry(KernelEntry::NewArray, 2, 1, stacktype::kReference);
      for (int k = dimensions - 2; k >= 0; k--) {
        pushClass(levels[k]);
        callEntry(KernelEntry::NewMultiArray, 3, 1, stacktype::kReference);
      }
      s.top().nonNull = true;
      return true;
    }
    case checkcast:
      if (provenInstance_.end == previousPc_ && provenInstance_.cls == cls && !isLabel(pc_) &&
          !isLabel(previousPc_) && provenInstance_.local == loadedLocal(previousPc_, pc_)) {
        s.top().nonNull = true;
        return true;
      }
      if (isExactClass(cls)) {
        emitExactCheckCast(cls);
        return true;
      }
      pushClass(cls);
      callEntry(KernelEntry::CheckCast, 2, 1, stacktype::kReference);
      return true;
    case instanceof:
      instanceTest_ = {};
      if (!isLabel(pc_)) instanceTest_ = {loadedLocal(previousPc_, pc_), cls, nextPc_};
      if (isExactClass(cls)) {
        emitExactInstanceOf(cls);
        return true;
      }
      pushClass(cls);
      callEntry(KernelEntry::InstanceOf, 2, 1, stacktype::kInt);
      return true;
  }
  formatError();
}

}  // namespace vylo
