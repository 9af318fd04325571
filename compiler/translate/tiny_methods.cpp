/*
 * Recognizes methods small enough to be a single ARM transfer, or nothing, before the return.
 * fromBytecode matches the bytecode shapes and has transferWord encode the field access; fromCode
 * goes the other way and accepts finished machine code whose words isTransferWord knows. loadOf
 * then takes a load word apart into type and offset. The encoder and the two decoders must agree
 * on registers and offset layout, so a change to one has to reach the others.
 */
#include "compiler/translate/tiny_methods.h"

#include "classes/constant_pool.h"
#include "classes/link_error.h"
#include "compiler/arm/arm_encoding.h"
#include "compiler/classfile/bytecodes.h"

namespace vylo::tiny {

using namespace arm;

namespace {

// LDR/STR of typeCode between rd and [r0, #offset]; 0 when no one
// instruction carries the offset.
uint32_t transferWord(bool load, int typeCode, Reg rd, int32_t offset) {
  uint32_t ins;
  switch (typeCode) {
    case type::kBoolean: ins = load ? ARMI_LDRB : ARMI_STRB; break;
    // Signedness matters only when loading: a store keeps the low bits either way, so byte shares
    // STRB with boolean.
    case type::kByte: ins = load ? ARMI_LDRSB : ARMI_STRB; break;
    case type::kChar: ins = load ? ARMI_LDRH : ARMI_STRH; break;
    case type::kShort: ins = load ? ARMI_LDRSH : ARMI_STRH; break;
    default: ins = load ? ARMI_LDR : ARMI_STR; break;
  }
  bool halfword = ins == ARMI_LDRSB || ins == ARMI_LDRH || ins == ARMI_STRH || ins == ARMI_LDRSH;
  if (offset < 0 || offset > (halfword ? 255 : 4095)) return 0;
  // The halfword forms split their 8-bit offset into two nibbles: 0x2c becomes 0x20c, the low
  // nibble in bits 0-3 and the high one in bits 8-11. loadOf joins them again.
  uint32_t field = halfword ? (static_cast<uint32_t>(offset) & 0xf) | (static_cast<uint32_t>(offset) >> 4) << 8
                            : static_cast<uint32_t>(offset);
  return ins | fieldD(rd) | fieldN(R0) | field;
}

}  // namespace

std::optional<Load> loadOf(uint32_t word) {
  if (((word >> 12) & 0xf) != R0 || ((word >> 16) & 0xf) != R0) return std::nullopt;
  // Both masks keep the condition and opcode bits; the second also keeps bits 4-7, which tell the
  // halfword and signed forms apart.
  uint32_t base = word & 0xfff00000u, half = word & 0xfff000f0u;
  int32_t halfOffset = static_cast<int32_t>((word & 0xf) | ((word >> 8) & 0xf) << 4);
  if (base == ARMI_LDR) return Load{type::kInt, static_cast<int32_t>(word & 0xfff)};
  if (base == ARMI_LDRB) return Load{type::kBoolean, static_cast<int32_t>(word & 0xfff)};
  if (half == ARMI_LDRSB) return Load{type::kByte, halfOffset};
  if (half == ARMI_LDRH) return Load{type::kChar, halfOffset};
  if (half == ARMI_LDRSH) return Load{type::kShort, halfOffset};
  return std::nullopt;
}

namespace {

// Whether word is a transfer transferWord makes, with rd r0 or r1.
bool isTransferWord(uint32_t word) {
  uint32_t base = word & 0xfff00000u;
  uint32_t rd = (word >> 12) & 0xf;
  if (((word >> 16) & 0xf) != R0 || rd > R1) return false;
  if (base == ARMI_LDR || base == ARMI_STR || base == ARMI_LDRB || base == ARMI_STRB) return true;
  uint32_t half = word & 0xfff000f0u;
  return half == ARMI_LDRH || half == ARMI_STRH || half == ARMI_LDRSB || half == ARMI_LDRSH;
}

// Whether an invokespecial at pc (this on the stack) calls Object's
// constructor or an empty one.
bool callsEmptyConstructor(const MethodInfo& m, ConstantPool& pool, int pc,
                           const std::function<bool(const MethodInfo&)>& isEmpty) {
  const std::vector<uint8_t>& code = m.bytecode;
  if (pc + 3 > static_cast<int>(code.size()) || code[pc] != bc::invokespecial) return false;
  const MethodInfo* callee = nullptr;
  LinkStatus status = guard([&] {
    callee = pool.resolveMethod(code[pc + 1] << 8 | code[pc + 2], m.klass->flags & cls::kSuper);
  });
  if (status || callee == nullptr || !callee->is(methodflag::kConstructor)) return false;
  // Only Object has no superclass. Without an isEmpty function its constructor is the only one
  // accepted, and a constructor that calls itself is never put to isEmpty.
  return callee->klass->superclass == nullptr || (callee != &m && isEmpty && isEmpty(*callee));
}

const KniFieldID* instanceField(ConstantPool& pool, const std::vector<uint8_t>& code, int pc) {
  const KniFieldID* f = nullptr;
  LinkStatus status = guard([&] { f = pool.resolveField(code[pc + 1] << 8 | code[pc + 2], false); });
  // A wide field would need two registers, more than the one transfer made here.
  if (status || f == nullptr || type::isWide(f->type) || (f->access & fieldflag::kInlinedConstant)) return nullptr;
  return f;
}

}  // namespace

std::optional<std::vector<uint32_t>> fromBytecode(const MethodInfo& m, ConstantPool& pool,
                                                  const std::function<bool(const MethodInfo&)>& isEmpty) {
  const std::vector<uint8_t>& code = m.bytecode;
  int length = static_cast<int>(code.size());
  // The longest shape is 10 bytes: aload_0 and invokespecial take 4, then aload_0, the load,
  // putfield and return take 6.
  if (!(m.klass->flags & cls::kVerified) || m.is(method::kSynchronized) || m.is(methodflag::kClassInitializer) ||
      !m.handlers.empty() || length == 0 || length > 10) {
    return std::nullopt;
  }
  int pc = 0;
  if (!m.isStatic() && length >= 4 && code[0] == bc::aload_0 && callsEmptyConstructor(m, pool, 1, isEmpty)) pc = 4;
  // An empty vector means a body that does nothing, while nullopt means the method is not tiny.
  if (pc + 1 == length && code[pc] == bc::return_) return std::vector<uint32_t>{};
  if (m.isStatic()) return std::nullopt;
  // aload_0 getfield f Treturn
  if (pc == 0 && length == 5 && code[0] == bc::aload_0 && code[1] == bc::getfield &&
      code[4] >= bc::ireturn && code[4] <= bc::areturn && code[4] != bc::lreturn && code[4] != bc::dreturn) {
    const KniFieldID* f = instanceField(pool, code, 1);
    // 0 stands for an unusable field as well as for an offset that does not fit, and both end in
    // nullopt.
    uint32_t word = f != nullptr ? transferWord(true, f->type, R0, f->offset) : 0;
    if (word != 0) return std::vector<uint32_t>{word};
    return std::nullopt;
  }
  // aload_0 Xload_1 putfield f return
  if (pc + 6 == length && code[pc] == bc::aload_0 &&
      (code[pc + 1] == bc::iload_1 || code[pc + 1] == bc::fload_1 || code[pc + 1] == bc::aload_1) &&
      code[pc + 2] == bc::putfield && code[pc + 5] == bc::return_) {
    const KniFieldID* f = instanceField(pool, code, pc + 2);
    // Storing to another class's final field has to raise an error, which a bare transfer cannot
    // do.
    if (f == nullptr || ((f->access & method::kFinal) && f->klass != m.klass)) return std::nullopt;
    uint32_t word = transferWord(false, f->type, R1, f->offset);
    if (word != 0) return std::vector<uint32_t>{word};
  }
  return std::nullopt;
}

std::optional<std::vector<uint32_t>> fromCode(const std::function<bool(int index, uint32_t* word)>& read) {
  std::vector<uint32_t> body;
  // Runs one step past kMaxWords to leave room for the return: with a limit of 1, a load then BX
  // lr gives one word, BX lr alone gives none, and two loads are refused at i = 1.
  for (int i = 0; i <= kMaxWords; i++) {
    uint32_t word;
    if (!read(i, &word)) return std::nullopt;
    if (word == kReturn) return body;
    if (i == kMaxWords || !isTransferWord(word)) return std::nullopt;
    body.push_back(word);
  }
  return std::nullopt;
}

}  // namespace vylo::tiny
