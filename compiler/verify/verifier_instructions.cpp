// The verifier's rule for each instruction family.
#include <vector>

#include "classes/class_space.h"
#include "classes/descriptor_codec.h"
#include "classes/descriptors.h"
#include "compiler/classfile/bytecodes.h"
#include "compiler/verify/verifier.h"

namespace vylo {

using VerifierTypes::fail;
using VerifierTypes::isAssignable;
using VerifierTypes::requireAssignable;

namespace {

// The array class of a primitive type's descriptor character.
VType primitiveArray(char c) {
  // A failed lookup leaves array null, so the answer is the null type and not an error. Lack of
  // memory is the exception: it says nothing about the class being verified, so it goes on to the
  // caller.
  ClassDescriptor* array = nullptr;
  try {
    array = Descriptors::primitiveArrayClass(Descriptors::typeCode(c));
  } catch (LinkError& e) {
    if (e.kind == LinkError::kOutOfMemory) throw;
  }
  return array == nullptr ? vtype::kNull : vtype::of(array);
}

// The verifier types of a types column of bytecodes.def, in order.
int operandTypes(std::string_view text, VType* out) {
  // A '[' uses up the character after it as well, so "[II" gives two types, int[] and int. The
  // caller supplies the buffer, four entries in checkInstruction, and nothing here checks its
  // size.
  int n = 0;
  for (size_t i = 0; i < text.size(); i++) {
    switch (text[i]) {
      case 'I': out[n++] = vtype::kInt; break;
      case 'J': out[n++] = vtype::kLong; break;
      case 'F': out[n++] = vtype::kFloat; break;
      case 'D': out[n++] = vtype::kDouble; break;
      case 'N': out[n++] = vtype::kNull; break;
      case 'R': out[n++] = vtype::kReference; break;
      case '[': out[n++] = primitiveArray(text[++i]); break;
    }
  }
  return n;
}

// Value types of local loads and stores in the order of their opcodes: i, l, f, d, a.
constexpr VType kLocalTypes[] = {vtype::kInt, vtype::kLong, vtype::kFloat, vtype::kDouble, vtype::kAnyReference};
// newarray's operand is checked as one range, which relies on the primitive type codes from
// kBoolean to kLong having no gaps.
constexpr int kNewArrayFirst = type::kBoolean, kNewArrayLast = type::kLong;

// This depends on the opcode alone; checkInstruction compares it with the method's declared type.
// areturn takes the default and asks only for an initialized reference.
VType returnTypeOf(int op) {
  switch (op) {
    case bc::ireturn: return vtype::kInt;
    case bc::lreturn: return vtype::kLong;
    case bc::freturn: return vtype::kFloat;
    case bc::dreturn: return vtype::kDouble;
    default: return vtype::kReference;
  }
}

bool isArray(VType t) { return vtype::isClass(t) && (vtype::classOf(t)->flags & cls::kArray); }
}  // namespace

// An instruction whose row has a types column is checked from that table alone. The others go
// through the switch, then the two opcode ranges for loads and stores, then iinc, and what is left
// goes to checkObjectInstruction.
void Verifier::checkInstruction(int pc) {
  int op = code_[pc];
  const bc::Info& row = bc::info(op);
  if (!row.types.empty()) {
    VType types[4];
    // The column lists operands from the deepest to the top, so they are popped from the last to
    // the first. The same buffer is then refilled with the result types.
    for (int i = operandTypes(bc::takenTypes(row), types) - 1; i >= 0; i--) popValue(types[i]);
    for (int i = 0, n = operandTypes(bc::leftTypes(row), types); i < n; i++) pushValue(types[i]);
    // The branch is checked after the operands are gone, because the frame at the target describes
    // the stack as the jump leaves it.
    if (row.branch == bc::kConditional) checkBranch(pc, pc + s2(pc + 1));
    return;
  }
  switch (op) {
    case bc::ldc: loadConstant(u1(pc + 1), false); return;
    case bc::ldc_w: loadConstant(u2(pc + 1), false); return;
    case bc::ldc2_w: loadConstant(u2(pc + 1), true); return;
    // The opcode passed on is the one after the wide prefix, with a two-byte index, so localAccess
    // treats it like the short form.
    case bc::wide: localAccess(u1(pc + 1), u2(pc + 2)); return;
    case bc::baload:
    case bc::aaload:
    case bc::bastore:
    case bc::aastore: checkArrayAccess(op); return;
    case bc::pop:
    case bc::pop2:
    case bc::dup:
    case bc::dup_x1:
    case bc::dup_x2:
    case bc::dup2:
    case bc::dup2_x1:
    case bc::dup2_x2:
    case bc::swap: moveWords(op); return;
    case bc::goto_: checkBranch(pc, pc + s2(pc + 1)); return;
    case bc::goto_w: checkBranch(pc, pc + s4(pc + 1)); return;
    case bc::tableswitch:
    case bc::lookupswitch: checkSwitch(pc); return;
    case bc::ireturn:
    case bc::lreturn:
    case bc::freturn:
    case bc::dreturn:
    case bc::areturn: {
      // kTop stands for void here, so no value may be returned from such a method.
      if (returnType_ == vtype::kTop) fail(29);
      VType expected = returnTypeOf(op);
      VType value = popValue(expected);
      // A primitive must equal the declared type exactly. A reference needs only to be assignable
      // to it, and areturn in a method declared to return int fails there with the same code.
      if (expected != vtype::kReference && expected != returnType_) fail(30);
      if (expected == vtype::kReference) requireAssignable(value, returnType_, 30);
      return;
    }
    case bc::return_:
      if (returnType_ != vtype::kTop) fail(31);
      if (uninitializedThis_) fail(32);  // set only in a constructor before its this/super call
      return;
    case bc::getstatic:
    case bc::putstatic:
    case bc::getfield:
    case bc::putfield: checkField(op, u2(pc + 1)); return;
    case bc::invokevirtual:
    case bc::invokespecial:
    case bc::invokestatic:
    case bc::invokeinterface: checkInvoke(op, pc); return;
    case bc::athrow: pop(throwable_); return;
    default: break;
  }
  // Up to aload the index is an operand byte. The later opcodes carry it themselves, four per
  // type: aload_2 is 18 past iload_0, so 18 % 4 gives index 2, and localAccess uses 18 / 4 = 4 to
  // pick the reference type.
  if (op >= bc::iload && op <= bc::aload_3) {
    localAccess(op, op <= bc::aload ? u1(pc + 1) : (op - bc::iload_0) % 4);
    return;
  }
  // Stores are laid out the same way: lstore_1 is 5 past istore_0, which gives index 1 and type 1,
  // long.
  if (op >= bc::istore && op <= bc::astore_3) {
    localAccess(op, op <= bc::astore ? u1(pc + 1) : (op - bc::istore_0) % 4);
    return;
  }
  if (op == bc::iinc) {
    localAccess(op, u1(pc + 1));
    return;
  }
  checkObjectInstruction(op, pc);
}

// The tag must suit the width of the instruction. A long under ldc, an int under ldc2_w and every
// tag not listed leave the switch and fail with 14.
void Verifier::loadConstant(int index, bool wide) {
  if (index >= pool_->count()) fail(120);
  switch (pool_->tagAt(index)) {
    case cp::kInteger: if (!wide) return push(vtype::kInt); break;
    case cp::kFloat: if (!wide) return push(vtype::kFloat); break;
    case cp::kString: if (!wide) return push(string_); break;
    case cp::kLong: if (wide) return pushValue(vtype::kLong); break;
    case cp::kDouble: if (wide) return pushValue(vtype::kDouble); break;
    default: break;
  }
  fail(14);
}

// Loads, stores and iinc of local index (from the instruction or after wide).
void Verifier::localAccess(int op, int index) {
  // The local must already hold an int and still holds one afterwards, so there is nothing to
  // store.
  if (op == bc::iinc) {
    load(index, vtype::kInt);
  } else if (op >= bc::iload && op <= bc::aload_3) {
    VType t = kLocalTypes[op <= bc::aload ? op - bc::iload : (op - bc::iload_0) / 4];
    // kAnyReference also admits objects not yet initialized, which a constructor needs to load its
    // own receiver. The type found in the local is pushed, so its exact class is not lost.
    if (t == vtype::kAnyReference) push(load(index, t));
    else loadValue(index, t);
  } else {
    VType t = kLocalTypes[op <= bc::astore ? op - bc::istore : (op - bc::istore_0) / 4];
    if (t == vtype::kAnyReference) store(index, pop(t));
    else storeValue(index, popValue(t));
  }
}

void Verifier::checkArrayAccess(int op) {
  // The byte instructions serve both byte[] and boolean[]. Null passes too, as it does for any
  // array operand here.
  auto isByteArray = [](VType t) {
    return t == vtype::kNull || VerifierTypes::isArrayOfPrimitive(t, type::kByte) ||
           VerifierTypes::isArrayOfPrimitive(t, type::kBoolean);
  };
  if (op == bc::baload || op == bc::aaload) {
    pop(vtype::kInt);
    VType array = pop();
    if (op == bc::baload) {
      if (!isByteArray(array)) fail(15);
      return push(vtype::kInt);
    }
    // A null array has no element class to read, so the result is null, which is assignable to
    // every class type.
    if (array == vtype::kNull) return push(vtype::kNull);
    // The element may itself be an array: int[][] gives int[]. An array of primitives, or a value
    // that is no array, gives kTop and is refused.
    VType element = VerifierTypes::referenceElementOf(array);
    if (element == vtype::kTop) fail(16);
    return push(element);
  }
  if (op == bc::bastore) {
    pop(vtype::kInt);
    pop(vtype::kInt);
    if (!isByteArray(pop())) fail(17);
    return;
  }
  VType value = pop();
  if (!isAssignable(value, vtype::kReference)) fail(18);  // an uninitialized object may not escape
  pop(vtype::kInt);
  VType array = pop();
  if (array == vtype::kNull) return;
  VType element = VerifierTypes::referenceElementOf(array);
  if (element == vtype::kTop) fail(18);
  // The value's type is compared with the element type only when one of them is an array. Between
  // two plain classes nothing more is asked, since aastore by definition tests the element type
  // when it runs.
  if (isArray(element) || isArray(value)) requireAssignable(value, element, 18);
}

// pop, pop2, the dup family and swap: one-word values and word pairs, moved as they are.
void Verifier::moveWords(int op) {
  // Words are pushed back with the types they were popped with, so uninitialized objects can be
  // duplicated too. In a pair the first variable is the deeper word, the second the top one.
  VType a, b, c, d;
  switch (op) {
    case bc::pop: popOneWord(); return;
    case bc::pop2: popTwoWords(&a, &b); return;
    case bc::dup: a = popOneWord(); push(a); return push(a);
    // From b a, with a on top, the stack becomes a b a.
    case bc::dup_x1:
      a = popOneWord();
      b = popOneWord();
      push(a); push(b); return push(a);
    // The two words under a may be one long or two single words; popTwoWords refuses a pair that
    // would cut a long or double in half. From b c a the stack becomes a b c a.
    case bc::dup_x2:
      a = popOneWord();
      popTwoWords(&b, &c);
      push(a); push(b); push(c); return push(a);
    case bc::dup2:
      popTwoWords(&a, &b);
      push(a); push(b); push(a); return push(b);
    // From c a b the stack becomes a b c a b, where c must be a whole one-word value.
    case bc::dup2_x1:
      popTwoWords(&a, &b);
      c = popOneWord();
      push(a); push(b); push(c); push(a); return push(b);
    // From c d a b the stack becomes a b c d a b.
    case bc::dup2_x2:
      popTwoWords(&a, &b);
      popTwoWords(&c, &d);
      push(a); push(b); push(c); push(d); push(a); return push(b);
    default:  // swap
      a = popOneWord();
      b = popOneWord();
      push(a); return push(b);
  }
}

void Verifier::checkSwitch(int pc) {
  pop(vtype::kInt);
  // Operands start at the next multiple of four after the opcode: a switch at 5 has them at 8
  // after two padding bytes, and one at 7 has them at 8 with no padding.
  int operands = (pc + 4) & ~3;  // after the padding
  if (code_[pc] == bc::tableswitch) {
    checkBranch(pc, pc + s4(operands));
    // The default offset, low and high come first, then one offset per value: low 3 and high 5
    // give three targets, from operands + 12 on. The count is computed in 64 bits because high -
    // low + 1 can exceed an int.
    int64_t targets = static_cast<int64_t>(s4(operands + 8)) - s4(operands + 4) + 1;
    for (int64_t i = 0; i < targets; i++) checkBranch(pc, pc + s4(operands + 12 + 4 * static_cast<int>(i)));
    return;
  }
  int pairs = s4(operands + 4);
  // Each pair is a key and an offset, eight bytes in all, starting at operands + 8. Keys must rise
  // strictly, so a duplicate fails as well as a key out of order.
  for (int i = 1; i < pairs; i++) {
    if (s4(operands + 8 + 8 * i) <= s4(operands + 8 * i)) fail(13);
  }
  checkBranch(pc, pc + s4(operands));
  for (int i = 0; i < pairs; i++) checkBranch(pc, pc + s4(operands + 12 + 8 * i));
}

void Verifier::checkField(int op, int index) {
  // The index comes straight from the code, so its range is checked before the pool is asked for a
  // tag.
  if (index >= pool_->count()) fail(120);
  if (!pool_->has(index, cp::kFieldref)) fail(39);
  bool isStatic = op == bc::getstatic || op == bc::putstatic;
  // A class known only by name is checked by the reference alone; the
  // translator makes the use throw.
  VType named = VerifierTypes::ofClassEntry(*pool_, pool_->memberClassIndex(index));
  const KniFieldID* field = VerifierTypes::isUnresolved(named) ? nullptr : pool_->resolveField(index, isStatic);
  // The type comes from the reference's own descriptor, so it is known even when the field was not
  // resolved. The cast keeps the sign, because ofTypeCode takes negative codes as class ids.
  VType value = VerifierTypes::ofTypeCode(static_cast<int16_t>(pool_->memberCode(index)));
  if (op == bc::getstatic) return pushValue(value);
  if (op == bc::putstatic) {
    popValue(value);
    return;
  }
  // The value lies above the object, so it must come off first.
  if (op == bc::putfield) popValue(value);
  VType object = pop();
  if (op == bc::putfield && object == vtype::kUninitializedThis) {
    // a constructor may set only its own fields early
    if (field == nullptr || field->klass != method_->klass) fail(44);
  } else {
    requireAssignable(object, field == nullptr ? named : receiverType(index, field->klass, field->access), 4);
  }
  if (op == bc::getfield) pushValue(value);
}

// What a member's receiver must be: the class its reference names, or the
// current class for a protected member of another package.
VType Verifier::receiverType(int memberIndex, const ClassDescriptor* declaring, uint32_t access) {
  ClassDescriptor* current = method_->klass;
  // If b.B inherits a protected member from a.A in another package, code in b.B may use it only on
  // a b.B or a subclass, not on any a.A.
  if ((access & method::kProtected) && !Descriptors::samePackage(declaring, current)) return vtype::of(current);
  return VerifierTypes::ofClassEntry(*pool_, pool_->memberClassIndex(memberIndex));
}

void Verifier::checkInvoke(int op, int pc) {
  int index = u2(pc + 1);
  if (index >= pool_->count()) fail(120);
  if (!pool_->has(index, cp::kMethodref) && !pool_->has(index, cp::kInterfaceMethodref)) fail(20);
  method_->access |= methodflag::kInvokes;
  uint16_t descriptor = pool_->memberCode(index);
  if (op == bc::invokeinterface) {
    // The count operand covers the receiver as well: for (IJ)V it is 1 + 2 words plus 1, so 4.
    if (u1(pc + 3) != DescriptorCodec::argumentWords(descriptor) + 1) fail(36);
    if (u1(pc + 4) != 0) fail(35);
  }
  std::vector<int>& types = argumentTypes_;
  types.clear();
  DescriptorCodec::Decoder decoder(descriptor);
  int t = decoder.next();
  // The loop also collects the return type, because only kVoid or kEnd stops it. For (IJ)F it
  // gathers int, long and float, and the float is then taken off as the result. A void descriptor
  // stops at kVoid with arguments only.
  for (; t != tc::kVoid && t != tc::kEnd; t = decoder.next()) types.push_back(t);
  int result = tc::kVoid;
  if (t == tc::kEnd && !types.empty()) {
    result = types.back();
    types.pop_back();
  }
  // The last argument is on top of the stack, so they are popped backwards. The receiver lies
  // beneath them all and can be checked only after this.
  for (auto it = types.rbegin(); it != types.rend(); ++it) popValue(VerifierTypes::ofTypeCode(*it));

  bool isConstructor = pool_->memberNameId(index) == names::kInit;
  if (isConstructor && op != bc::invokespecial) fail(23);
  uint32_t kind = op == bc::invokeinterface ? cp::kInterfaceCall
                : op == bc::invokestatic    ? cp::kStaticCall
                : op == bc::invokespecial   ? cp::kSpecialCall
                                            : 0;
  VType named = VerifierTypes::ofClassEntry(*pool_, pool_->memberClassIndex(index));
  // A class known only by name is checked by the reference alone; the
  // translator makes the call throw.
  const MethodInfo* target = VerifierTypes::isUnresolved(named) ? nullptr : pool_->resolveMethod(index, kind);
  ClassDescriptor* current = method_->klass;
  if (isConstructor) {
    initializeObject(named);
  } else if (op == bc::invokespecial) {
    bool superOrSelf = false;
    // The walk starts at the current class itself, so private methods of the class pass as well as
    // methods of any superclass.
    for (ClassDescriptor* c = current; c != nullptr && !superOrSelf; c = c->superclass) superOrSelf = vtype::of(c) == named;
    if (!superOrSelf) fail(37);
    pop(vtype::of(current));  // a superclass's method runs on this class's objects only
  } else if (op == bc::invokevirtual) {
    pop(target == nullptr ? named : receiverType(index, target->klass, target->access));
  } else if (op == bc::invokeinterface) {
    // Every reference satisfies an interface type, named only or not.
    pop(VerifierTypes::isUnresolved(named) ? vtype::kReference : named);
  }
  // The result is pushed last, once arguments and receiver are gone; boolean, byte, char and short
  // results become int.
  if (result != tc::kVoid) pushValue(VerifierTypes::ofTypeCode(result));
}

// invokespecial of "<init>": the receiver becomes initialized everywhere.
void Verifier::initializeObject(VType named) {
  ClassDescriptor* current = method_->klass;
  VType receiver = pop();
  if (receiver == vtype::kUninitializedThis) {
    // A constructor may call one of its own class or of the direct superclass, not of one further
    // up. The call must be the first to succeed on this path and may not lie in code covered by a
    // handler.
    bool selfOrSuper = named == vtype::of(current) || (current->superclass != nullptr && named == vtype::of(current->superclass));
    if (!selfOrSuper || !uninitializedThis_ || inHandlerRange()) fail(38);
    uninitializedThis_ = false;
    return replaceEverywhere(vtype::kUninitializedThis, vtype::of(current));
  }
  if (!vtype::isUninitialized(receiver)) fail(25);
  int site = vtype::newOffsetOf(receiver);
  // The offset is tested before it indexes newSites_. The site must also be a `new` the pass has
  // already met, as the next step reads that instruction's class operand from the code.
  if (site < 0 || site >= codeLength_ || !newSites_[site]) fail(24);
  VType created = VerifierTypes::ofClassEntry(*pool_, u2(site + 1));
  // Unlike the call on this, a new object must be initialized by a constructor of exactly the
  // class it was created from, not by a superclass's.
  if (created != named) fail(38);
  // After new and dup, the call pops one reference and the copy left on the stack changes here
  // from uninitialized to the created class.
  replaceEverywhere(receiver, created);
}

// new, the array makers, arraylength, checkcast and instanceof.
void Verifier::checkObjectInstruction(int op, int pc) {
  switch (op) {
    case bc::new_: {
      int index = u2(pc + 1);
      // The answer is not needed; the call makes sure that the index is in range and names a class
      // before the name is read.
      VerifierTypes::ofClassEntry(*pool_, index);
      if (pool_->classNameAt(index)[0] == '[') fail(11);
      newSites_[pc] = true;
      // The type carries the offset of this instruction, so objects made by two `new` instructions
      // stay distinct even when their class is the same.
      return push(vtype::uninitializedAt(pc));
    }
    case bc::newarray: {
      int element = u1(pc + 1);
      if (element < kNewArrayFirst || element > kNewArrayLast) fail(26);
      pop(vtype::kInt);
      return push(primitiveArray(Descriptors::primitiveChar(element)));
    }
    case bc::anewarray: {
      VType element = VerifierTypes::ofClassEntry(*pool_, u2(pc + 1));
      pop(vtype::kInt);
      // The operand names the element, not the result: java/lang/String gives a String[], and an
      // int[] class gives int[][].
      return push(VerifierTypes::arrayOf(element));
    }
    case bc::multianewarray: {
      VType array = VerifierTypes::ofClassEntry(*pool_, u2(pc + 1));
      int dimensions = u1(pc + 3);
      // The operand names the whole array type, and fewer dimensions than it has may be allocated:
      // for int[][][] counts 1 to 3 pass, 0 and 4 fail. The full type is pushed either way.
      if (dimensions < 1 || VerifierTypes::dimensions(array) < dimensions) fail(28);
      for (int i = 0; i < dimensions; i++) pop(vtype::kInt);
      return push(array);
    }
    case bc::arraylength: {
      VType array = pop();
      if (array != vtype::kNull && !isArray(array)) fail(27);
      return push(vtype::kInt);
    }
    case bc::checkcast:
    case bc::instanceof: {
      VType cls = VerifierTypes::ofClassEntry(*pool_, u2(pc + 1));
      // Any initialized reference or null will do, whatever its class, since whether the cast
      // holds is settled when it runs.
      pop(vtype::kReference);
      return push(op == bc::checkcast ? cls : vtype::kInt);
    }
    default:
      fail(26);  // every other opcode has a rule above
  }
}

}  // namespace vylo
