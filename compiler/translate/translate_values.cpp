// Constants, local loads and stores, iinc and the stack manipulations: they
// mostly rearrange descriptors on the virtual stack.
#include "classes/constant_pool.h"
#include "compiler/classfile/bytecodes.h"
#include "compiler/translate/method_translator.h"

namespace vylo {

using namespace arm;

namespace {

// Any type other than kLong yields kDoubleHigh, so callers pass only the low type of a two-word
// value.
int8_t highType(int8_t low) { return low == stacktype::kLong ? stacktype::kLongHigh : stacktype::kDoubleHigh; }

}  // namespace

// No instructions are emitted here: each constant becomes a stack descriptor that later
// translation can fold into its own code. Two-word values take two slots, low word first, which
// leaves the high word on top.
bool MethodTranslator::translateConstant(int op) {
  using namespace bc;
  OperandStack& s = *stack_;
  switch (op) {
    case aconst_null: s.pushConstant(0, stacktype::kReference); return true;
    case lconst_0: case lconst_1:
      s.pushConstant(op - lconst_0, stacktype::kLong);
      s.pushConstant(0, stacktype::kLongHigh);
      return true;
    case fconst_0: s.pushConstant(0, stacktype::kFloat); return true;
    // Floats are held as their raw IEEE 754 bits, here those of 1.0f.
    case fconst_1: s.pushConstant(0x3f800000, stacktype::kFloat); return true;
    case fconst_2: s.pushConstant(0x40000000, stacktype::kFloat); return true;
    case dconst_0: case dconst_1:
      s.pushConstant(0, stacktype::kDouble);
      // The low word of 0.0 and of 1.0 is zero, so the two opcodes differ only in the high word.
      s.pushConstant(op == dconst_1 ? 0x3ff00000 : 0, stacktype::kDoubleHigh);
      return true;
    case bipush: s.pushConstant(s1(pc_ + 1), stacktype::kInt); return true;
    case sipush: s.pushConstant(s2(pc_ + 1), stacktype::kInt); return true;
    default: break;
  }
  if (op >= iconst_m1 && op <= iconst_5) {
    // The opcodes run in sequence around iconst_0, so iconst_m1 gives -1 and iconst_5 gives 5.
    s.pushConstant(op - iconst_0, stacktype::kInt);
    return true;
  }
  int index = op == ldc ? u1(pc_ + 1) : u2(pc_ + 1);
  int kind = pool_->constantKind(index);
  if (kind == 0) formatError();
  int32_t word = static_cast<int32_t>(pool_->valueAt(index));
  switch (kind) {
    case type::kInt: s.pushConstant(word, stacktype::kInt); break;
    case type::kFloat: s.pushConstant(word, stacktype::kFloat); break;
    case type::kLong:
    case type::kDouble: {
      int8_t t = kind == type::kLong ? stacktype::kLong : stacktype::kDouble;
      // The pool holds the high word at index and the low word at index + 1, the reverse of the
      // stack order, so the second entry is pushed first.
      s.pushConstant(static_cast<int32_t>(pool_->valueAt(index + 1)), t);  // low word first
      s.pushConstant(word, highType(t));
      break;
    }
    case cp::kKindString: {
      Slot str{Where::Object, word, stacktype::kReference, true};
      s.push(str);
      break;
    }
    default: formatError();
  }
  return true;
}

bool MethodTranslator::translateLocal(int op, bool wide) {
  using namespace bc;
  OperandStack& s = *stack_;
  // Under a wide prefix pc_ stands on the prefix and the real opcode follows it, so operands begin
  // one byte later and the index takes two bytes.
  int operandAt = pc_ + (wide ? 2 : 1);
  auto index = [&] { return wide ? u2(operandAt) : u1(operandAt); };
  // A local beyond max_locals would address beyond the frame.
  auto checkLocal = [&](int j, int words) {
    // Both words must fit: with maxLocals 4, a long at local 3 gives 3 + 2 = 5 and is rejected.
    if (j + words > frame_.maxLocals) formatError();
  };
  if (op == iinc) {
    int j = index();
    int32_t delta = wide ? s2(operandAt + 2) : s1(operandAt + 1);
    checkLocal(j, 1);
    // Loads push lazy references to the local, so copies still on the stack have to take the old
    // value before the add changes it.
    s.materializeLocal(j);
    keepFactsOfOldValue(j);
    s.forgetKeysOf(j);
    facts_.forgetLocal(j);
    Reg r;
    int offset;
    if (frame_.localRegister(j, &r, &offset)) {
      // The scratch register excludes r, since the add still needs r's value while a large delta
      // is being built.
      e_.addImmediate(r, r, delta, s.scratch(s.depth() & 3, 1u << r));
    } else {
      Reg t = s.scratch(s.depth() & 3);
      loadLocal(e_, frame_, j, t);
      e_.addImmediate(t, t, delta, s.scratch(s.depth() & 3, 1u << t));
      storeLocal(e_, frame_, j, t, s.liveRegisters());
    }
    return true;
  }
  // Loads: lazy copies.
  static const int8_t kTypes[5] = {stacktype::kInt, stacktype::kLong, stacktype::kFloat, stacktype::kDouble,
                                   stacktype::kReference};
  int family, j;
  bool load = op <= aload_3;
  if (load) {
    if (op <= aload) {
      family = op - iload;
      j = index();
    } else {
      // Each type has four consecutive short opcodes: fload_2 is iload_0 + 10, so 10 / 4 = 2
      // selects kFloat and 10 % 4 = 2 the local. The short stores decode the same way from
      // istore_0.
      family = (op - iload_0) / 4;
      j = (op - iload_0) % 4;
    }
    int8_t t = kTypes[family];
    checkLocal(j, t == stacktype::kLong || t == stacktype::kDouble ? 2 : 1);
    if (t == stacktype::kInt && static_cast<size_t>(j) < constantLocals_.size() && constantLocals_[j]) {
      // Pushing the known value instead of the local lets users such as translateArray take their
      // constant-index path.
      s.pushConstant(*constantLocals_[j], t);
      return true;
    }
    // -1 stands for an unknown length. A known one also proves the reference non-null, and
    // translateArray compares it with the index to leave out bounds checks.
    int32_t arrayLength = static_cast<size_t>(j) < arrayLengths_.size() ? arrayLengths_[j] : -1;
    bool nonNull = t == stacktype::kReference && ((j == 0 && !method_->isStatic()) || arrayLength >= 0);
    s.pushLocal(j, t, nonNull);
    if (t == stacktype::kReference) s.top().arrayLength = arrayLength;
    if (t == stacktype::kLong || t == stacktype::kDouble) s.pushLocal(j + 1, highType(t), false);
    return true;
  }
  if (op <= astore) {
    family = op - istore;
    j = index();
  } else {
    family = (op - istore_0) / 4;
    j = (op - istore_0) % 4;
  }
  int8_t t = kTypes[family];
  int words = (t == stacktype::kLong || t == stacktype::kDouble) ? 2 : 1;
  checkLocal(j, words);
  storeTopInLocal(j, t, words);
  return true;
}

// The top `words` stack words into local j (istore and its kin).
void MethodTranslator::storeTopInLocal(int j, int8_t t, int words) {
  OperandStack& s = *stack_;
  // Read before the slot is dropped and the facts about the local are forgotten; the result is
  // recorded again under the local's key at the end.
  bool storedNonNull = t == stacktype::kReference && (s.top().nonNull || facts_.isNonNull(s.top().key));
  // Stores: the high word first, then the low word.
  for (int k = words - 1; k >= 0; k--) {
    int local = j + k, slot = s.depth() - words + k;
    const Slot& v = s.at(slot);
    if (v.where == Where::Local && v.value == local) continue;  // stored back where it came from
    // Copies of the local still on the stack keep the old value.
    for (int i = 0; i < s.depth(); i++) {
      // This also covers the other word of the value being stored. Moving a long from locals 3 and
      // 4 to 2 and 3 writes local 3 first, while the low slot still refers to local 3, so that
      // slot goes to a register before the write.
      if (i != slot && s.at(i).where == Where::Local && s.at(i).value == local) s.inRegister(i);
    }
    Reg r;
    int offset;
    if (frame_.localRegister(local, &r, &offset)) {
      s.loadInto(slot, r);
    } else {
      Reg v = s.forReading(slot);
      storeLocal(e_, frame_, local, v, s.liveRegisters());
    }
  }
  s.drop(words);
  for (int k = 0; k < words; k++) {
    keepFactsOfOldValue(j + k);
    s.forgetKeysOf(j + k);
    facts_.forgetLocal(j + k);
  }
  if (storedNonNull) facts_.addNonNull(CheckFacts::localKey(j));
}

bool MethodTranslator::translateStack(int op) {
  using namespace bc;
  OperandStack& s = *stack_;
  int n = info(op).pops;  // the words the instruction takes and puts back
  if (op == pop || op == pop2) {
    s.drop(n);
    return true;
  }
  // A value in its home is taken into a register, so that two slots never
  // share one home.
  for (int k = 0; k < n; k++) {
    int i = s.depth() - 1 - k;
    if (s.at(i).where == Where::Home) s.inRegister(i);
  }
  // Copied only after the loop above, so the descriptors pushed below name registers and not
  // homes.
  Slot a = s.top(0), b = n >= 2 ? s.top(1) : Slot{};
  switch (op) {
    case dup: s.push(a); break;
    case dup_x1: {
      s.drop(2);
      s.push(a); s.push(b); s.push(a);
      break;
    }
    case dup_x2: {
      Slot c = s.top(2);
      s.drop(3);
      s.push(a); s.push(c); s.push(b); s.push(a);
      break;
    }
    case dup2:
      // An array and index copied to be read and written back: each gets a
      // key, so the store finds the load's bounds check.
      if (b.type == stacktype::kReference && a.type == stacktype::kInt) {
        // Zero means no key yet. The new key goes into the slot on the stack as well as the copy,
        // so both pairs match: the load records them with addInBounds and the store finds them
        // with isInBounds.
        if (a.key == 0) s.top(0).key = a.key = facts_.freshKey();
        if (b.key == 0) s.top(1).key = b.key = facts_.freshKey();
      }
      s.push(b);
      s.push(a);
      break;
    case dup2_x1: {
      Slot c = s.top(2);
      s.drop(3);
      // From c, b, a with a on top this leaves b, a, c, b, a. Keeping b below a preserves the low
      // and high order when the pair is a long or double.
      s.push(b); s.push(a); s.push(c); s.push(b); s.push(a);
      break;
    }
    case dup2_x2: {
      Slot c = s.top(2), d = s.top(3);
      s.drop(4);
      s.push(b); s.push(a); s.push(d); s.push(c); s.push(b); s.push(a);
      break;
    }
    case swap: {
      s.drop(2);
      s.push(a); s.push(b);
      break;
    }
  }
  return true;
}

}  // namespace vylo
