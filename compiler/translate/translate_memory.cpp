// Array elements, array length and fields. Element and field widths follow
// the type code: boolean LDRB, byte LDRSB, char LDRH, short LDRSH, int,
// float and references LDR, long and double two words (low word first).
#include "classes/constant_pool.h"
#include "classes/descriptors.h"
#include "classes/linker.h"
#include "compiler/classfile/bytecodes.h"
#include "compiler/translate/method_translator.h"
#include "compiler/translate/tiny_methods.h"

namespace vylo {

using namespace arm;

namespace {

uint32_t bit(Reg r) { return 1u << r; }

int8_t stackTypeOf(int typeCode) {
  switch (typeCode) {
    case type::kLong: return stacktype::kLong;
    case type::kDouble: return stacktype::kDouble;
    case type::kFloat: return stacktype::kFloat;
    case type::kBoolean: case type::kByte: case type::kChar: case type::kShort: case type::kInt:
      return stacktype::kInt;
    default: return stacktype::kReference;
  }
}
int8_t highOf(int8_t t) { return t == stacktype::kLong ? stacktype::kLongHigh : stacktype::kDoubleHigh; }
int wordsOf(int typeCode) { return type::isWide(typeCode) ? 2 : 1; }

// Byte offsets that one transfer of the type can carry.
bool halfwordForm(int typeCode, bool load) {
  return typeCode == type::kChar || typeCode == type::kShort || (load && typeCode == type::kByte);
}

// The array element type of each array opcode, in opcode order.
constexpr int16_t kReferenceType = 2;  // any reference: a word, LDR/STR
constexpr int16_t kElementTypes[8] = {type::kInt, type::kLong, type::kFloat, type::kDouble,
                                      kReferenceType, type::kByte, type::kChar, type::kShort};

}  // namespace

int MethodTranslator::elementShift(int typeCode) {
  switch (typeCode) {
    case type::kBoolean: case type::kByte: return 0;
    case type::kChar: case type::kShort: return 1;
    case type::kLong: case type::kDouble: return 3;
    default: return 2;
  }
}

// One word or halfword or byte at [base, #offset]; offsets too large for the
// form move into a scratch base first.
static void transfer(MethodTranslator& t, bool load, int typeCode, Reg value, Reg base, int32_t offset,
                     uint32_t exclude) {
  ArmEmitter& e = t.emitter();
  bool halfword = halfwordForm(typeCode, load);
  int32_t reach = halfword ? 255 : 4095;
  if (offset > reach || offset < -reach) {
    int32_t moved = halfword ? (offset + 128) & ~0xff : (offset + 2048) & ~0xfff;
    Reg b = t.stack().scratch(0, exclude | bit(value) | bit(base));
    e.addImmediate(b, base, moved, t.stack().scratch(1, exclude | bit(value) | bit(base) | bit(b)));
    base = b;
    offset -= moved;
  }
  uint32_t ins;
  switch (typeCode) {
    case type::kBoolean: ins = load ? ARMI_LDRB : ARMI_STRB; break;
    case type::kByte: ins = load ? ARMI_LDRSB : ARMI_STRB; break;
    case type::kChar: ins = load ? ARMI_LDRH : ARMI_STRH; break;
    case type::kShort: ins = load ? ARMI_LDRSH : ARMI_STRH; break;
    default: ins = load ? ARMI_LDR : ARMI_STR; break;
  }
  if (ins == ARMI_LDRB || ins == ARMI_STRB || ins == ARMI_LDR || ins == ARMI_STR) {
    e.emitLSO(ins, value, base, offset);
  } else {
    e.emitLSXO(ins, value, base, offset);
  }
}

// Loads a field or element of typeCode from [base, #offset] onto the stack.
static void loadValue(MethodTranslator& t, int typeCode, Reg base, int32_t offset) {
  OperandStack& s = t.stack();
  int8_t st = stackTypeOf(typeCode);
  if (wordsOf(typeCode) == 2) {
    Reg low = s.scratch(s.depth() & 3, bit(base));
    Reg high = s.scratch((s.depth() + 1) & 3, bit(base) | bit(low));
    if (low == base || high == base) high = s.scratch(3, bit(base) | bit(low));
    transfer(t, true, type::kInt, high, base, offset + 4, bit(low));
    transfer(t, true, type::kInt, low, base, offset, bit(high));
    s.pushRegister(low, st);
    s.pushRegister(high, highOf(st));
    return;
  }
  Reg d = t.resultRegister();
  transfer(t, true, typeCode, d, base, offset, 0);
  s.pushRegister(d, st);
}

// Stores the top value of typeCode to [base, #offset] and pops it.
static void storeValue(MethodTranslator& t, int typeCode, Reg base, int32_t offset) {
  OperandStack& s = t.stack();
  int words = wordsOf(typeCode);
  uint32_t used = bit(base);
  for (int k = 0; k < words; k++) {
    int slot = s.depth() - words + k;
    Reg v = s.forReading(slot, used);
    used |= bit(v);
    transfer(t, false, words == 2 ? type::kInt : typeCode, v, base, offset + 4 * k, used);
  }
  s.drop(words);
}

bool MethodTranslator::translateArray(int op) {
  using namespace bc;
  OperandStack& s = *stack_;
  if (op == arraylength) {
    takeDestinationHint(1);
    int a = s.depth() - 1;
    Reg r = s.forReading(a);
    nullCheck(a, r, array::kLength);
    s.drop(1);
    Reg d = resultRegister();
    e_.emitLSO(ARMI_LDR, d, r, array::kLength);
    s.pushRegister(d, stacktype::kInt);
    return true;
  }
  if (op == aastore) {
    callEntry(KernelEntry::ArrayStore, 3, 0, 0);
    return true;
  }
  bool load = op <= saload;
  int typeCode = kElementTypes[load ? op - iaload : op - iastore];
  int valueWords = load ? 0 : wordsOf(typeCode);
  if (load) takeDestinationHint(2);
  int arraySlot = s.depth() - 2 - valueWords, indexSlot = arraySlot + 1;
  Reg a = s.forReading(arraySlot);
  int shift = elementShift(typeCode);
  const Slot& index = s.at(indexSlot);
  Reg base = a;
  int32_t offset = array::kData;
  uint32_t keep = bit(a);
  for (int k = 0; k < valueWords; k++) {
    const Slot& v = s.at(indexSlot + 1 + k);
    if (v.where == Where::Register) keep |= bit(static_cast<Reg>(v.value));
  }
  int32_t arrayKey = s.at(arraySlot).key;
  int32_t indexKey = index.where == Where::Constant && index.value >= 0 && index.value < 0x8000
                         ? index.value << 16
                         : index.key;
  int32_t known = s.at(arraySlot).arrayLength;
  bool checked = facts_.isInBounds(arrayKey, indexKey) ||
                 (known >= 1 && known < 0x8000 && facts_.isInBounds(CheckFacts::lengthKey(known), indexKey)) ||
                 (index.atMost >= 0 && known > index.atMost);
  bool constantIndex = index.where == Where::Constant && index.value >= 0 && index.value <= 255;
  // The bounds check reads the length first, unless it is known.
  bool readsLength = !checked && !(constantIndex && s.at(arraySlot).arrayLength > index.value);
  nullCheck(arraySlot, a, readsLength ? array::kLength : -1);
  facts_.addInBounds(arrayKey, indexKey);
  if (constantIndex) {
    int32_t c = index.value;
    if (s.at(arraySlot).arrayLength <= c && !checked) {
      Reg length = s.scratch(indexSlot & 3, keep);
      e_.emitLSO(ARMI_LDR, length, a, array::kLength);
      e_.emitNK(ARMI_CMP, length, static_cast<uint32_t>(c));
      trapIf(Cond::LE, KernelEntry::ArrayIndexTrap);
    }
    offset += c << shift;
  } else {
    Reg i = s.forReading(indexSlot, keep);
    keep |= bit(i);
    Reg length = s.scratch(indexSlot & 3, keep);
    if (!checked) {
      // In bounds: i - length < 0 <= i, so bit 31 of (i - length) & ~i is
      // set (a length is below 2^31). The emulator works out two flags for
      // BICS and four for the CMP of length and index it replaces.
      e_.emitLSO(ARMI_LDR, length, a, array::kLength);
      e_.emitDNM(ARMI_SUB, length, i, fieldM(length));
      e_.emitDNM(ARMI_BIC | kSetFlags, length, length, fieldM(i));
      trapIf(Cond::PL, KernelEntry::ArrayIndexTrap);
    }
    base = length;  // reused for the element address
    e_.emitDNM(ARMI_ADD, base, a, shiftedByImmediate(i, Shift::LSL, shift));
  }
  if (load) {
    int32_t rows = op == aaload ? rowLengthOf(s.at(arraySlot)) : -1;
    s.drop(2);
    loadValue(*this, typeCode, base, offset);
    if (rows >= 0) {
      s.top().arrayLength = rows;
      s.top().nonNull = true;
    }
    return true;
  }
  // Keep the value on top; the array and index below it are dropped after.
  Slot saved[2];
  for (int k = 0; k < valueWords; k++) s.detachFromHome(indexSlot + 1 + k, bit(base) | bit(a));
  for (int k = 0; k < valueWords; k++) saved[k] = s.at(indexSlot + 1 + k);
  s.drop(2 + valueWords);
  for (int k = 0; k < valueWords; k++) s.push(saved[k]);
  storeValue(*this, typeCode, base, offset);
  return true;
}

// The row length of an array read straight from a local whose rows are fixed, else -1.
int32_t MethodTranslator::rowLengthOf(const Slot& array) const {
  if (array.where != Where::Local || array.value < 0 || static_cast<size_t>(array.value) >= rowLengths_.size()) return -1;
  return rowLengths_[array.value];
}

// A call bound to a getter (a tiny body of one load from its receiver) is
// that load, made where the receiver stands, with getfield's null check:
// nothing is moved into argument registers or spilled around it.
bool MethodTranslator::emitGetterInPlace(const MethodInfo& callee) {
  std::optional<std::vector<uint32_t>> body = tinyBodyOf(callee);
  if (!body || body->size() != 1) return false;
  std::optional<tiny::Load> load = tiny::loadOf((*body)[0]);
  if (!load) return false;
  int typeCode = load->typeCode;
  if (typeCode == type::kInt) {
    int8_t returned = callShape(callee.descriptor).returnType;
    if (returned == stacktype::kReference) typeCode = kReferenceType;
    if (returned == stacktype::kFloat) typeCode = type::kFloat;
  }
  OperandStack& s = *stack_;
  int objectSlot = s.depth() - 1;
  takeDestinationHint(1);
  Reg o = s.forReading(objectSlot);
  nullCheck(objectSlot, o, load->offset);
  s.drop(1);
  loadValue(*this, typeCode, o, load->offset);
  return true;
}

bool MethodTranslator::translateField(int op) {
  using namespace bc;
  OperandStack& s = *stack_;
  bool isStatic = op == getstatic || op == putstatic, get = op == getstatic || op == getfield;
  int index = u2(pc_ + 1);
  int named = static_cast<int16_t>(pool_->memberCode(index));
  int namedWords = wordsOf(named);
  if (trapMissingMemberClass(index, (isStatic ? 0 : 1) + (get ? 0 : namedWords), get ? namedWords : 0,
                             stackTypeOf(named))) {
    return true;
  }
  const KniFieldID* f = pool_->resolveField(index, isStatic);
  int typeCode = f->type;
  int8_t st = stackTypeOf(typeCode);
  if (get && (f->access & fieldflag::kInlinedConstant)) {
    if (!isStatic) s.drop(1);
    if (wordsOf(typeCode) == 2) {
      s.pushConstant(static_cast<int32_t>(f->value2), st);
      s.pushConstant(static_cast<int32_t>(f->value), highOf(st));
    } else {
      Where w = st == stacktype::kReference && f->value != 0 ? Where::Object : Where::Constant;
      s.push({w, static_cast<int32_t>(f->value), st, w == Where::Object});
    }
    return true;
  }
  if (!get && (f->access & method::kFinal) && f->klass != method_->klass) {
    raise(linkerr::incompatibleClassChange(Linker::nameOf(f->klass)));
  }
  if (!get && (f->access & fieldflag::kInlinedConstant)) {
    // Its value lives in code: a constant stored is recorded, anything else
    // cannot be honoured and the method becomes a trap.
    int words = wordsOf(typeCode);
    for (int k = 0; k < words; k++) {
      if (s.top(k).where != Where::Constant && s.top(k).where != Where::Object) {
        raise(linkerr::incompatibleClassChange(Linker::nameOf(f->klass)));
      }
    }
    auto* field = const_cast<KniFieldID*>(f);
    if (words == 2) {
      field->value2 = static_cast<uint32_t>(s.top(1).value);
      field->value = static_cast<uint32_t>(s.top(0).value);
    } else {
      field->value = static_cast<uint32_t>(s.top(0).value);
    }
    s.drop(words + (isStatic ? 0 : 1));
    return true;
  }
  int valueWords = get ? 0 : wordsOf(typeCode);
  if (isStatic) {
    emitClassInitCall(f->klass);
    uint32_t address = static_cast<uint32_t>(f->offset);
    uint32_t mask = halfwordForm(typeCode, get) ? ~0xffu : ~0xfffu;
    if (get) takeDestinationHint(0);
    uint32_t keep = 0;
    for (int k = 0; k < valueWords; k++) {
      const Slot& v = s.at(s.depth() - 1 - k);
      if (v.where == Where::Register) keep |= bit(static_cast<Reg>(v.value));
    }
    Reg base = s.scratch(s.depth() & 3, keep);
    // The field's own name, less the offset the access adds: a ROM name is
    // an offset into the static area, not a host address one can round. An
    // image names the field itself: its address moves whole at install.
    int32_t offset = e_.store().isImageStore() ? 0 : static_cast<int32_t>(address & ~mask);
    Operand named = names_->staticField(address);
    named.value -= static_cast<uint32_t>(offset);
    e_.loadLiteral(base, {LiteralKind::DataRef, named});
    if (get) {
      loadValue(*this, typeCode, base, offset);
      if (st == stacktype::kReference && frame_.maxLocals < CheckFacts::kLocalsWithStaticKeys) {
        s.top().key = CheckFacts::staticKey(index);
        s.top().nonNull = facts_.isNonNull(s.top().key);
      }
    } else {
      storeValue(*this, typeCode, base, offset);
      if (st == stacktype::kReference) forgetMemoryFacts();
    }
    return true;
  }
  int objectSlot = s.depth() - 1 - valueWords;
  if (get) takeDestinationHint(1);
  Reg o = s.forReading(objectSlot);
  nullCheck(objectSlot, o, f->offset);
  int32_t objectKey = s.at(objectSlot).key;
  int32_t fieldKey = objectKey != 0 && !CheckFacts::hasField(objectKey)
                         ? CheckFacts::fieldKey(u2(pc_ + 1), objectKey - 1)
                         : 0;
  if (get) {
    s.drop(1);
    loadValue(*this, typeCode, o, f->offset);
    if (st == stacktype::kReference) {
      s.top().key = fieldKey;
      s.top().nonNull = facts_.isNonNull(fieldKey);
    }
    return true;
  }
  if (st == stacktype::kReference) {
    bool storedNonNull = s.top().nonNull;
    facts_.forgetFields();
    stack_->forgetFieldKeys();
    if (storedNonNull) facts_.addNonNull(fieldKey);
  }
  Slot saved[2];
  for (int k = 0; k < valueWords; k++) s.detachFromHome(objectSlot + 1 + k, bit(o));
  for (int k = 0; k < valueWords; k++) saved[k] = s.at(objectSlot + 1 + k);
  s.drop(1 + valueWords);
  for (int k = 0; k < valueWords; k++) s.push(saved[k]);
  storeValue(*this, typeCode, o, f->offset);
  return true;
}

}  // namespace vylo
