// Library natives whose common case is a few instructions: the call site
// does that case itself and calls the native for the rest. What it saves is
// the call and above all the return, an indirect jump, which the host's
// translator of this code pays for with a lookup costing as much as a few
// dozen plain instructions. The arguments are placed as for the call.
#include "classes/class_space.h"
#include "classes/constant_pool.h"
#include "classes/descriptor_codec.h"
#include "classes/linker.h"
#include "classes/method_lookup.h"
#include "compiler/classfile/bytecodes.h"
#include "compiler/translate/method_translator.h"
#include "compiler/translate/tiny_methods.h"
#include "layout/object_layout.h"

namespace vylo {

using namespace arm;

namespace {

uint32_t bit(Reg r) { return 1u << r; }

// Copies and hashes up to these many characters inline; longer texts go to
// the native, whose unrolled loops are faster per character.
constexpr int kShortCopy = 8;
constexpr int kShortHash = 32;
// Appends string constants of up to these many characters in place.
constexpr int kShortLiteral = 4;

enum class Intrinsic {
  None, CopyChars, StringHashCode, WriteDecimal, DecimalLength, BufferCharAt, BufferAppendChar, BufferAppendInt
};

// The offset of the one instance field of a reference type the class
// declares, -1 when it has none or several.
int32_t ownReferenceField(ClassDescriptor* cls) {
  int32_t found = -1;
  int count = 0;
  if (ClassInfo* info = ClassInfo::of(cls)) {
    for (const KniFieldID& f : info->fields) {
      if (!f.isStatic() && !type::isPrimitive(f.type)) found = f.offset, count++;
    }
  } else {
    const FieldRecord* records = cls->fields();
    for (int i = 0; i < cls->fieldCount; i++) {
      const FieldRecord& r = records[i];
      if (!(r.flags & field::kStatic) && !type::isPrimitive(r.type)) found = static_cast<int32_t>(r.value), count++;
    }
  }
  return count == 1 ? found : -1;
}

// The offset of the one int instance field of cls other than `except`,
// -1 when there is none or several.
int32_t otherIntField(ClassDescriptor* cls, int32_t except) {
  int32_t found = -1;
  int count = 0;
  if (ClassInfo* info = ClassInfo::of(cls)) {
    for (const KniFieldID& f : info->fields) {
      if (!f.isStatic() && f.type == type::kInt && f.offset != except) found = f.offset, count++;
    }
  } else {
    const FieldRecord* records = cls->fields();
    for (int i = 0; i < cls->fieldCount; i++) {
      const FieldRecord& r = records[i];
      int32_t offset = static_cast<int32_t>(r.value);
      if (!(r.flags & field::kStatic) && r.type == type::kInt && offset != except) found = offset, count++;
    }
  }
  return count == 1 ? found : -1;
}

// StringBuffer's own charAt(int) and append(char): Java methods of a final
// class that keeps its array at least `count` long.
Intrinsic bufferIntrinsicOf(const MethodInfo& callee) {
  if (callee.isStatic() || Linker::nameOf(callee.klass) != "java.lang.StringBuffer") return Intrinsic::None;
  if (!(callee.klass->flags & cls::kRom)) return Intrinsic::None;
  std::string name = MethodLookup::nameOf(callee);
  if (name == "charAt" && callee.descriptor == DescriptorCodec::encodeMethod("(I)C")) return Intrinsic::BufferCharAt;
  if (name == "append" && callee.descriptor == DescriptorCodec::encodeMethod("(C)Ljava.lang.StringBuffer;")) {
    return Intrinsic::BufferAppendChar;
  }
  if (name == "append" && callee.descriptor == DescriptorCodec::encodeMethod("(I)Ljava.lang.StringBuffer;")) {
    return Intrinsic::BufferAppendInt;
  }
  return Intrinsic::None;
}

// Integer's own decimalLength(int), a Java method of the image.
bool isDecimalLength(const MethodInfo& callee) {
  return callee.isStatic() && (callee.klass->flags & cls::kRom) && Linker::nameOf(callee.klass) == "java.lang.Integer" &&
         MethodLookup::nameOf(callee) == "decimalLength" && callee.descriptor == DescriptorCodec::encodeMethod("(I)I");
}

Intrinsic intrinsicOf(const MethodInfo& callee) {
  if (Intrinsic buffer = bufferIntrinsicOf(callee); buffer != Intrinsic::None) return buffer;
  if (isDecimalLength(callee)) return Intrinsic::DecimalLength;
  if (!callee.is(methodflag::kLeafNative)) return Intrinsic::None;
  std::string_view owner = Linker::nameOf(callee.klass);
  if (owner != "java.lang.String" && owner != "java.lang.Integer") return Intrinsic::None;
  std::string name = MethodLookup::nameOf(callee);
  if (owner == "java.lang.Integer") {
    return name == "writeDecimal" && callee.isStatic() ? Intrinsic::WriteDecimal : Intrinsic::None;
  }
  if (name == "copyChars" && callee.isStatic()) return Intrinsic::CopyChars;
  if (name == "hashCode" && !callee.isStatic()) return Intrinsic::StringHashCode;
  return Intrinsic::None;
}

}  // namespace

// The native's call where c fails, placed first so that the case done in
// place falls through to what follows; returns the branch past that case,
// for binding at its end.
uint32_t MethodTranslator::emitNativeCallUnless(Cond c, MethodInfo& callee) {
  uint32_t inPlace = e_.emitBranch(c, false, 0);
  callMethodDirect(callee);
  uint32_t done = e_.emitBranch(Cond::AL, false, 0);
  e_.bindLabel(inPlace);
  return done;
}

// String.copyChars(src, srcFirst, dst, dstFirst, count), its indices checked
// by the caller: r0-r3 and the outgoing word at sp. One to eight characters
// go by a loop here, unless dst is the String's own array (the native
// orders an overlapping copy).
void MethodTranslator::emitCopyCharsIntrinsic(MethodInfo& callee) {
  e_.emitLSO(ARMI_LDR, LR, R0, str::kValue);
  e_.emitLSO(ARMI_LDR, IP, SP, 0);
  e_.emitNM(ARMI_CMP, LR, fieldM(R2));
  e_.emitDNK(ARMI_SUB, IP, IP, 1);
  e_.emitDK(ARMI_MOV, IP, kShortCopy, Cond::EQ);
  e_.emitNK(ARMI_CMP, IP, kShortCopy - 1);  // unsigned: no characters is many
  uint32_t done = emitNativeCallUnless(Cond::LS, callee);
  e_.emitLSO(ARMI_LDR, R0, R0, str::kOffset);
  e_.testZero(LR);
  e_.emitDNM(ARMI_ADD, R0, R0, fieldM(LR), Cond::NE);  // a ROM string's offset is an address
  e_.emitDNM(ARMI_ADD, R0, R0, shiftedByImmediate(R1, Shift::LSL, 1));
  e_.emitDNK(ARMI_ADD, R2, R2, array::kData);
  e_.emitDNM(ARMI_ADD, R2, R2, shiftedByImmediate(R3, Shift::LSL, 1));
  uint32_t loop = e_.pc();
  e_.emitLSXO(ARMI_LDRH & ~kPreIndex, R1, R0, 2);
  e_.emitLSXO(ARMI_STRH & ~kPreIndex, R1, R2, 2);
  e_.emitDNK(ARMI_SUB | kSetFlags, IP, IP, 1);
  e_.emitBranch(Cond::PL, false, loop);
  e_.bindLabel(done);
}

// String.hashCode() of the String in r0 (not null): 31 * h + c over up to
// kShortHash characters here, an odd one first, then two a round.
void MethodTranslator::emitStringHashIntrinsic(MethodInfo& callee) {
  e_.emitLSO(ARMI_LDR, IP, R0, str::kCount);
  e_.emitLSO(ARMI_LDR, LR, R0, str::kValue);
  e_.emitLSO(ARMI_LDR, R1, R0, str::kOffset);
  e_.emitNK(ARMI_CMP, IP, kShortHash);
  uint32_t done = emitNativeCallUnless(Cond::LS, callee);
  e_.testZero(LR);
  e_.emitDNM(ARMI_ADD, R1, R1, fieldM(LR), Cond::NE);
  e_.emitDK(ARMI_MOV, R0, 0);
  e_.emitNK(ARMI_TST, IP, 1);
  e_.emitLSXO(ARMI_LDRH & ~kPreIndex, R0, R1, 2, Cond::NE);
  e_.emitDM(ARMI_MOV | kSetFlags, IP, shiftedByImmediate(IP, Shift::LSR, 1));  // pairs
  done = e_.emitBranch(Cond::EQ, false, done);
  uint32_t round = e_.pc();
  e_.emitLSXO(ARMI_LDRH & ~kPreIndex, R2, R1, 2);
  e_.emitLSXO(ARMI_LDRH & ~kPreIndex, R3, R1, 2);
  e_.emitDNM(ARMI_RSB, R0, R0, shiftedByImmediate(R0, Shift::LSL, 5));
  e_.emitDNM(ARMI_ADD, R0, R0, fieldM(R2));
  e_.emitDNM(ARMI_RSB, R0, R0, shiftedByImmediate(R0, Shift::LSL, 5));
  e_.emitDNM(ARMI_ADD, R0, R0, fieldM(R3));
  e_.emitDNK(ARMI_SUB | kSetFlags, IP, IP, 1);
  e_.emitBranch(Cond::NE, false, round);
  e_.bindLabel(done);
}

// The length of int i's decimal text, the sign included, for i in r0 (kept):
// the digits from the bit length and the powers of ten (t = floor(bits *
// log10 2), 77 / 256 for up to 32 bits; one more when |i| reaches 10^t, and
// one at least). Leaves the length in r3 and |i|, as unsigned, in ip; lr is
// overwritten.
void MethodTranslator::emitDecimalLength() {
  e_.emitDM(ARMI_MOV | kSetFlags, IP, fieldM(R0));
  e_.emitDNK(ARMI_RSB, IP, IP, 0, Cond::MI);
  e_.emitDNK(ARMI_ORR, R3, IP, 1);
  e_.emitDM(ARMI_CLZ, R3, fieldM(R3));
  e_.emitDNK(ARMI_RSB, R3, R3, 32);
  e_.emitDK(ARMI_MOV, LR, 77);
  e_.emitNMS(ARMI_MUL, R3, LR, R3);
  e_.emitDM(ARMI_MOV, R3, shiftedByImmediate(R3, Shift::LSR, 8));
  e_.loadLiteral(LR, {LiteralKind::DataRef, Operand::variable(KernelVariable::DecimalDigits)});
  e_.emitLSR(ARMI_LDR, LR, LR, shiftedByImmediate(R3, Shift::LSL, 2), false);
  e_.emitNM(ARMI_CMP, IP, fieldM(LR));
  e_.emitDNK(ARMI_ADD, R3, R3, 1, Cond::CS);
  e_.testZero(R3);
  e_.emitDK(ARMI_MOV, R3, 1, Cond::EQ);
  e_.emitDNM(ARMI_ADD, R3, R3, shiftedByImmediate(R0, Shift::LSR, 31));
}

// Integer.writeDecimal(i, chars, start): r0-r2; the index after the text
// in r0. When the text fits in chars from start it is written here as the
// native writes it: two digits a round from the pairs' table, from the end,
// the sign first. Else the native takes the call, and with it every
// refusal. r4 is borrowed for the division.
void MethodTranslator::emitWriteDecimalIntrinsic(MethodInfo& callee) {
  emitDecimalLength();
  e_.emitDNM(ARMI_ADD, R3, R3, fieldM(R2));  // the index after the text
  e_.emitNK(ARMI_CMP, R1, 1);                // CS: an array
  e_.emitLSO(ARMI_LDR, LR, R1, array::kLength, Cond::CS);
  e_.emitNM(ARMI_CMP, LR, fieldM(R2), Cond::CS);  // CS: start in the array (a negative start is large)
  e_.emitNM(ARMI_CMP, LR, fieldM(R3), Cond::CS);  // CS: so is the text's end
  uint32_t done = emitNativeCallUnless(Cond::CS, callee);
  emitWriteDecimalFitting();
  e_.bindLabel(done);
}

// The text of r0 written into array r1 (not null) from r2 up to r3, which
// the array holds, as emitDecimalLength left ip; the end index in r0.
void MethodTranslator::emitWriteDecimalFitting() {
  e_.emitBlock(blockTransfer(ARMI_STM, BlockMode::DB) | kWriteBack, SP, 1u << R4);
  e_.emitDNK(ARMI_ADD, R1, R1, array::kData);
  e_.emitNK(ARMI_CMP, R0, 0);
  e_.emitDK(ARMI_MOV, R0, '-', Cond::LT);
  e_.emitDNM(ARMI_ADD, R4, R1, shiftedByImmediate(R2, Shift::LSL, 1), Cond::LT);
  e_.emitLSXO(ARMI_STRH, R0, R4, 0, Cond::LT);
  e_.emitDM(ARMI_MOV, R2, fieldM(R3));
  e_.emitDNM(ARMI_ADD, R1, R1, shiftedByImmediate(R3, Shift::LSL, 1));  // the text's end
  e_.loadLiteral(LR, {LiteralKind::DataRef, Operand::variable(KernelVariable::DecimalDigits)});
  e_.emitDNK(ARMI_ADD, LR, LR, decimal::kPairs);
  e_.loadConstant(R3, 0x51eb851f);  // u / 100 = (u * this) >> 37
  uint32_t round = e_.pc();
  e_.emitNK(ARMI_CMP, IP, 100);
  uint32_t last = e_.emitBranch(Cond::CC, false, 0);
  e_.emitDNMS(ARMI_UMULL, R0, R4, IP, R3);
  e_.emitDM(ARMI_MOV, R4, shiftedByImmediate(R4, Shift::LSR, 5));
  e_.emitDK(ARMI_MOV, R0, 100);
  e_.emitNMS(ARMI_MUL, R0, R4, R0);
  e_.emitDNM(ARMI_SUB, R0, IP, fieldM(R0));
  e_.emitDM(ARMI_MOV, IP, fieldM(R4));
  e_.emitDNM(ARMI_ADD, R0, LR, shiftedByImmediate(R0, Shift::LSL, 1));
  e_.emitLSO(ARMI_LDRB, R4, R0, 1);
  e_.emitLSXO(ARMI_STRH | kWriteBack, R4, R1, -2);
  e_.emitLSO(ARMI_LDRB, R4, R0, 0);
  e_.emitLSXO(ARMI_STRH | kWriteBack, R4, R1, -2);
  e_.emitBranch(Cond::AL, false, round);
  e_.bindLabel(last);
  e_.emitDNM(ARMI_ADD, R0, LR, shiftedByImmediate(IP, Shift::LSL, 1));
  e_.emitLSO(ARMI_LDRB, R4, R0, 1);
  e_.emitLSXO(ARMI_STRH, R4, R1, -2);
  e_.emitNK(ARMI_CMP, IP, 10);
  e_.emitLSO(ARMI_LDRB, R4, R0, 0, Cond::CS);
  e_.emitLSXO(ARMI_STRH, R4, R1, -4, Cond::CS);
  e_.emitBlock(blockTransfer(ARMI_LDM, BlockMode::IA) | kWriteBack, SP, 1u << R4);
  e_.emitDM(ARMI_MOV, R0, fieldM(R2));
}

// StringBuffer.charAt(index), the buffer (not null) in r0 and the index in
// r1: a character below the count is read here, with the array's own bounds
// check; any other index goes to the method, which throws.
void MethodTranslator::emitBufferCharAtIntrinsic(MethodInfo& callee, int32_t value, int32_t count) {
  e_.emitLSO(ARMI_LDR, IP, R0, count);
  e_.emitNM(ARMI_CMP, R1, fieldM(IP));  // unsigned: a negative index is large
  uint32_t done = emitNativeCallUnless(Cond::CC, callee);
  e_.emitLSO(ARMI_LDR, IP, R0, value);
  e_.emitLSO(ARMI_LDR, LR, IP, array::kLength);
  e_.emitNM(ARMI_CMP, LR, fieldM(R1));
  trapIf(Cond::LS, KernelEntry::ArrayIndexTrap);
  e_.emitDNM(ARMI_ADD, IP, IP, shiftedByImmediate(R1, Shift::LSL, 1));
  e_.emitLSXO(ARMI_LDRH, R0, IP, array::kData);
  e_.bindLabel(done);
}

// StringBuffer.append(c), the buffer (not null) in r0 and c in r1: with
// room in the array the character is stored here and the count moved on;
// the buffer stays in r0 as the result. A full array goes to the method.
void MethodTranslator::emitBufferAppendCharIntrinsic(MethodInfo& callee, int32_t value, int32_t count) {
  e_.emitLSO(ARMI_LDR, R2, R0, value);
  e_.emitLSO(ARMI_LDR, R3, R0, count);
  e_.emitLSO(ARMI_LDR, IP, R2, array::kLength);
  e_.emitNM(ARMI_CMP, R3, fieldM(IP));
  uint32_t done = emitNativeCallUnless(Cond::CC, callee);
  e_.emitDNM(ARMI_ADD, IP, R2, shiftedByImmediate(R3, Shift::LSL, 1));
  e_.emitLSXO(ARMI_STRH, R1, IP, array::kData);
  e_.emitDNK(ARMI_ADD, R3, R3, 1);
  e_.emitLSO(ARMI_STR, R3, R0, count);
  e_.bindLabel(done);
}

// StringBuffer.append(i), the buffer (not null) in r0 and i in r1: with
// room for any int's text (eleven characters, what the method tests) the
// digits are written here and the count moved on; the buffer, kept on the
// machine stack meanwhile (nothing here collects), stays the result. Less
// room goes to the method, which grows the array as needed.
void MethodTranslator::emitBufferAppendIntIntrinsic(MethodInfo& callee, int32_t value, int32_t count) {
  e_.emitLSO(ARMI_LDR, R2, R0, value);
  e_.emitLSO(ARMI_LDR, R3, R0, count);
  e_.emitLSO(ARMI_LDR, IP, R2, array::kLength);
  e_.emitDNK(ARMI_SUB, IP, IP, 11);
  e_.emitNM(ARMI_CMP, R3, fieldM(IP));
  uint32_t done = emitNativeCallUnless(Cond::LE, callee);
  e_.emitLSO(ARMI_STR | kWriteBack, R0, SP, -4);
  e_.emitDM(ARMI_MOV, R0, fieldM(R1));
  e_.emitDM(ARMI_MOV, R1, fieldM(R2));
  e_.emitDM(ARMI_MOV, R2, fieldM(R3));
  emitDecimalLength();
  e_.emitDNM(ARMI_ADD, R3, R3, fieldM(R2));
  emitWriteDecimalFitting();
  e_.emitLSO(ARMI_LDR & ~kPreIndex, R1, SP, 4);
  e_.emitLSO(ARMI_STR, R0, R1, count);
  e_.emitDM(ARMI_MOV, R0, fieldM(R1));
  e_.bindLabel(done);
}

// StringBuffer.append(s) of a short string constant s (never null), the
// buffer (not null) in r0 and s in r1: with room its characters are stored
// here, constants of the code, and the count moved on; less room goes to
// the method.
void MethodTranslator::emitBufferAppendLiteralIntrinsic(MethodInfo& callee, int32_t value, int32_t count) {
  const int32_t n = literalArgument_->count;
  const uint16_t* chars = stringChars(literalArgument_);
  e_.emitLSO(ARMI_LDR, R2, R0, value);
  e_.emitLSO(ARMI_LDR, R3, R0, count);
  e_.emitLSO(ARMI_LDR, IP, R2, array::kLength);
  e_.emitDNK(ARMI_SUB, IP, IP, static_cast<uint32_t>(n));
  e_.emitNM(ARMI_CMP, R3, fieldM(IP));
  uint32_t done = emitNativeCallUnless(Cond::LE, callee);
  e_.emitDNM(ARMI_ADD, IP, R2, shiftedByImmediate(R3, Shift::LSL, 1));
  for (int32_t k = 0; k < n; k++) {
    e_.loadConstant(R1, chars[k]);
    e_.emitLSXO(ARMI_STRH, R1, IP, array::kData + 2 * k);
  }
  e_.emitDNK(ARMI_ADD, R3, R3, static_cast<uint32_t>(n));
  e_.emitLSO(ARMI_STR, R3, R0, count);
  e_.bindLabel(done);
}

bool MethodTranslator::isBufferAppendLiteral(const MethodInfo& callee) const {
  const StringObject* s = literalArgument_;
  if (s == nullptr || s->count < 0 || s->count > kShortLiteral || (s->value == nullptr && s->offset == 0)) return false;
  if (callee.isStatic() || Linker::nameOf(callee.klass) != "java.lang.StringBuffer" || !(callee.klass->flags & cls::kRom)) {
    return false;
  }
  return MethodLookup::nameOf(callee) == "append" &&
         callee.descriptor == DescriptorCodec::encodeMethod("(Ljava.lang.String;)Ljava.lang.StringBuffer;");
}

// StringBuffer's array, the one reference field, and count, what its getter
// length() loads; false when the class has no such shape.
bool MethodTranslator::bufferFields(const MethodInfo& buffer, int32_t* value, int32_t* count) {
  *value = ownReferenceField(buffer.klass);
  *count = -1;
  int32_t lengthName = ClassSpace::current().methodNames.intern("length");
  const MethodInfo* length =
      lengthName <= 0 ? nullptr
                      : MethodLookup::findDeclared(buffer.klass, static_cast<SymbolId>(lengthName),
                                                   DescriptorCodec::encodeMethod("()I"));
  if (std::optional<std::vector<uint32_t>> body = length ? tinyBodyOf(*length) : std::nullopt) {
    std::optional<tiny::Load> load = body->size() == 1 ? tiny::loadOf((*body)[0]) : std::nullopt;
    if (load && load->typeCode == type::kInt) *count = load->offset;
  }
  return *value >= 0 && *count >= 0 && *value <= 4095 && *count <= 4095;
}

bool MethodTranslator::intrinsicLoadsFromReceiver(const MethodInfo& callee) {
  int32_t value, count;
  if (isBufferAppendLiteral(callee)) return bufferFields(callee, &value, &count);
  switch (intrinsicOf(callee)) {
    case Intrinsic::StringHashCode: return true;
    case Intrinsic::BufferCharAt: case Intrinsic::BufferAppendChar: case Intrinsic::BufferAppendInt:
      return bufferFields(callee, &value, &count);
    default: return false;
  }
}

// StringBuffer.toString() in place, its receiver on top of the stack: a
// String made here shares the array as the method's does, and the count
// becomes the shared mark when above it. False when the classes do not
// have the shapes this relies on.
bool MethodTranslator::emitBufferToStringInPlace(const MethodInfo& callee, bool receiverKnown, int32_t receiverKey) {
  if (callee.isStatic() || !(callee.klass->flags & cls::kRom) || Linker::nameOf(callee.klass) != "java.lang.StringBuffer" ||
      MethodLookup::nameOf(callee) != "toString" ||
      callee.descriptor != DescriptorCodec::encodeMethod("()Ljava.lang.String;")) {
    return false;
  }
  int32_t value, count;
  if (!bufferFields(callee, &value, &count)) return false;
  int32_t shared = otherIntField(callee.klass, count);
  ClassDescriptor* string = Linker::findClass("java.lang.String", false, false);
  if (shared < 0 || shared > 4095 || string == nullptr || !(string->flags & cls::kRom) || !allocatesInline(string)) {
    return false;
  }
  OperandStack& s = *stack_;
  int top = s.depth() - 1;
  if (!receiverKnown) {
    emitNullProbe(s.forReading(top));
    facts_.addNonNull(receiverKey);
  }
  emitInlineNew(string);  // the buffer waits in its home meanwhile
  Reg t = s.forReading(top + 1);
  Reg b = s.forReading(top, bit(t));
  Reg n = s.scratch(top & 3, bit(t) | bit(b));
  Reg m = s.scratch((top + 1) & 3, bit(t) | bit(b) | bit(n));
  e_.emitLSO(ARMI_LDR, n, b, count);
  e_.emitLSO(ARMI_LDR, m, b, shared);
  e_.emitNM(ARMI_CMP, n, fieldM(m));
  e_.emitLSO(ARMI_STR, n, b, shared, Cond::GT);
  e_.emitLSO(ARMI_LDR, m, b, value);
  e_.emitLSO(ARMI_STR, m, t, str::kValue);
  e_.emitLSO(ARMI_STR, n, t, str::kCount);
  e_.emitDK(ARMI_MOV, m, array::kData);
  e_.emitLSO(ARMI_STR, m, t, str::kOffset);
  s.drop(2);
  s.pushRegister(t, stacktype::kReference);
  s.top().nonNull = true;
  return true;
}

// Room beyond the usual estimate that the in-place appends of ints and
// string constants and the in-place toString may take in code: each such call site counts, whatever
// it turns out to call.
uint32_t MethodTranslator::inPlaceAppendBytes(const std::vector<uint8_t>& code) const {
  constexpr uint32_t kAppendIntBytes = 288;
  constexpr uint32_t kAppendLiteralBytes = 48 + 12 * kShortLiteral;
  const uint16_t appendInt = DescriptorCodec::encodeMethod("(I)Ljava.lang.StringBuffer;");
  const uint16_t appendString = DescriptorCodec::encodeMethod("(Ljava.lang.String;)Ljava.lang.StringBuffer;");
  constexpr uint32_t kToStringBytes = kAllocationBytes + 48;
  const uint16_t toString = DescriptorCodec::encodeMethod("()Ljava.lang.String;");
  uint32_t bytes = 0;
  int length = static_cast<int>(code.size());
  for (int pc = 0; pc < length;) {
    int n = bc::instructionLength(code.data(), length, pc);
    if (n <= 0) break;
    if (code[pc] == bc::invokevirtual && pc + 2 < length) {
      int index = code[pc + 1] << 8 | code[pc + 2];
      if (pool_->has(index, cp::kMethodref) && pool_->memberCode(index) == appendInt) bytes += kAppendIntBytes;
      if (pool_->has(index, cp::kMethodref) && pool_->memberCode(index) == appendString) bytes += kAppendLiteralBytes;
      if (pool_->has(index, cp::kMethodref) && pool_->memberCode(index) == toString) bytes += kToStringBytes;
    }
    pc += n;
  }
  return bytes;
}

// The call of a statically bound callee that has an inline form, done in
// place; false when it has none.
bool MethodTranslator::emitIntrinsic(MethodInfo& callee) {
  if (isBufferAppendLiteral(callee)) {
    int32_t value, count;
    if (!bufferFields(callee, &value, &count)) return false;
    emitBufferAppendLiteralIntrinsic(callee, value, count);
    return true;
  }
  Intrinsic kind = intrinsicOf(callee);
  if (kind == Intrinsic::BufferCharAt || kind == Intrinsic::BufferAppendChar || kind == Intrinsic::BufferAppendInt) {
    int32_t value, count;
    if (!bufferFields(callee, &value, &count)) return false;
    if (kind == Intrinsic::BufferCharAt) {
      emitBufferCharAtIntrinsic(callee, value, count);
    } else if (kind == Intrinsic::BufferAppendChar) {
      emitBufferAppendCharIntrinsic(callee, value, count);
    } else {
      emitBufferAppendIntIntrinsic(callee, value, count);
    }
    return true;
  }
  switch (kind) {
    case Intrinsic::CopyChars: emitCopyCharsIntrinsic(callee); return true;
    case Intrinsic::StringHashCode: emitStringHashIntrinsic(callee); return true;
    case Intrinsic::WriteDecimal: emitWriteDecimalIntrinsic(callee); return true;
    case Intrinsic::DecimalLength:
      emitDecimalLength();
      e_.emitDM(ARMI_MOV, R0, fieldM(R3));
      return true;
    default: break;
  }
  return false;
}

}  // namespace vylo
