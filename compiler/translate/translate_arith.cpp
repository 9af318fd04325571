// Int arithmetic inline, int conversions inline, and the long, float and
// double operations as calls of the arithmetic run time.
#include "compiler/classfile/bytecodes.h"
#include "compiler/translate/method_translator.h"

namespace vylo {

using namespace arm;

namespace {

uint32_t bit(Reg r) { return 1u << r; }

int powerOfTwo(uint32_t c) {
  if (c == 0 || (c & (c - 1)) != 0) return -1;
  int k = 0;
  while ((1u << k) != c) k++;
  return k;
}

// The multiplier and shift that divide by d (3 <= d < 2^31, not a power of
// two) as the high word of a signed product: q = hi(m * n) (+ n when m is
// negative as a signed word) >> shift, plus one for a negative n.
struct Magic {
  int32_t multiplier;
  int shift;
};
Magic magicFor(uint32_t d) {
  const uint32_t two31 = 0x80000000u;
  uint32_t anc = two31 - 1 - two31 % d;
  uint32_t q1 = two31 / anc, r1 = two31 - q1 * anc;
  uint32_t q2 = two31 / d, r2 = two31 - q2 * d;
  int p = 31;
  uint32_t delta;
  do {
    p++;
    q1 *= 2;
    r1 *= 2;
    if (r1 >= anc) {
      q1++;
      r1 -= anc;
    }
    q2 *= 2;
    r2 *= 2;
    if (r2 >= d) {
      q2++;
      r2 -= d;
    }
    delta = d - r2;
  } while (q1 < delta || (q1 == delta && r1 == 0));
  return {static_cast<int32_t>(q2 + 1), p - 32};
}

// The run-time operations: X(opcode, kernel entry). The words taken and left
// and the result's type are the opcode's row of bytecodes.def.
#define RUNTIME_ARITH(X) \
  X(ladd, LongAdd) X(lsub, LongSub) X(lmul, LongMul) X(ldiv, LongDiv) X(lrem, LongRem) \
  X(land, LongAnd) X(lor, LongOr) X(lxor, LongXor) X(lneg, LongNeg) \
  X(lshl, LongShl) X(lshr, LongShr) X(lushr, LongUshr) X(lcmp, LongCmp) \
  X(fadd, FloatAdd) X(fsub, FloatSub) X(fmul, FloatMul) X(fdiv, FloatDiv) X(frem, FloatRem) \
  X(fneg, FloatNeg) X(fcmpl, FloatCmpl) X(fcmpg, FloatCmpg) \
  X(dadd, DoubleAdd) X(dsub, DoubleSub) X(dmul, DoubleMul) X(ddiv, DoubleDiv) X(drem, DoubleRem) \
  X(dneg, DoubleNeg) X(dcmpl, DoubleCmpl) X(dcmpg, DoubleCmpg) \
  X(i2f, IntToFloat) X(i2d, IntToDouble) X(l2f, LongToFloat) X(l2d, LongToDouble) \
  X(f2i, FloatToInt) X(f2l, FloatToLong) X(f2d, FloatToDouble) \
  X(d2i, DoubleToInt) X(d2l, DoubleToLong) X(d2f, DoubleToFloat)

struct RuntimeOp {
  int opcode;
  KernelEntry entry;
};

constexpr RuntimeOp kRuntimeOps[] = {
#define RUNTIME_OP_ROW(op, entry) {bc::op, KernelEntry::entry},
    RUNTIME_ARITH(RUNTIME_OP_ROW)
#undef RUNTIME_OP_ROW
};

// Each entry takes in r0-r3 the words its opcode pops, and leaves one value.
constexpr bool entriesFitOpcodes() {
  for (const RuntimeOp& r : kRuntimeOps) {
    const bc::Info& row = bc::info(r.opcode);
    if (bc::leftTypes(row).size() != 1 || kernelEntryInfo(r.entry).argumentWords != row.pops) return false;
  }
  return true;
}
static_assert(entriesFitOpcodes(), "a run-time operation differs from its opcode's row");

int8_t stackTypeOf(char type) {
  switch (type) {
    case 'J': return stacktype::kLong;
    case 'F': return stacktype::kFloat;
    case 'D': return stacktype::kDouble;
    default: return stacktype::kInt;
  }
}

}  // namespace

bool MethodTranslator::translateRuntimeArith(int op) {
  if (translateLongInline(op)) return true;
  for (const RuntimeOp& r : kRuntimeOps) {
    if (r.opcode == op) {
      const bc::Info& row = bc::info(op);
      callEntry(r.entry, row.pops, row.pushes, stackTypeOf(bc::leftTypes(row)[0]));
      return true;
    }
  }
  formatError();
}

bool MethodTranslator::translateConversion(int op) {
  OperandStack& s = *stack_;
  if (op == bc::l2i) {
    s.drop(1);  // the high word goes; the low word stays
    s.top().type = stacktype::kInt;
    return true;
  }
  if (op == bc::i2l) {
    Reg low = s.inRegister(s.depth() - 1);
    Reg high = s.scratch((s.depth()) & 3, bit(low));
    e_.emitDM(ARMI_MOV, high, shiftedByImmediate(low, Shift::ASR, 31));
    s.top().type = stacktype::kLong;
    s.pushRegister(high, stacktype::kLongHigh);
    return true;
  }
  // A narrowing whose value only goes into an array store as wide or
  // narrower is left to the store, which keeps the same low bits.
  if (pc_ + 1 < static_cast<int>(method_->bytecode.size()) && !isLabel(pc_ + 1)) {
    int next = u1(pc_ + 1);
    if (next == bc::bastore || (op != bc::i2b && (next == bc::castore || next == bc::sastore))) return true;
  }
  takeDestinationHint(1);
  int top = s.depth() - 1;
  const Slot& v = s.at(top);
  if (v.where == Where::Constant) {  // folded
    int32_t c = v.value;
    int32_t folded = op == bc::i2b ? static_cast<int8_t>(c) : op == bc::i2c ? static_cast<uint16_t>(c)
                                                                            : static_cast<int16_t>(c);
    s.drop(1);
    s.pushConstant(folded, stacktype::kInt);
    return true;
  }
  Reg r = s.forReading(top);
  s.drop(1);
  Reg d = resultRegister();
  int shift = op == bc::i2b ? 24 : 16;
  e_.emitDM(ARMI_MOV, d, shiftedByImmediate(r, Shift::LSL, shift));
  e_.emitDM(ARMI_MOV, d, shiftedByImmediate(d, op == bc::i2c ? Shift::LSR : Shift::ASR, shift));
  s.pushRegister(d, stacktype::kInt);
  return true;
}

bool MethodTranslator::translateIntArith(int op) {
  using namespace bc;
  OperandStack& s = *stack_;
  takeDestinationHint(op == ineg ? 1 : 2);
  if (op == ineg) {
    int top = s.depth() - 1;
    Reg r = s.forReading(top);
    s.drop(1);
    Reg d = resultRegister();
    e_.emitDNK(ARMI_RSB, d, r, 0);
    s.pushRegister(d, stacktype::kInt);
    return true;
  }
  int left = s.depth() - 2, right = s.depth() - 1;
  // local + small constant: a key for the bounds facts (a[i + 1] twice is checked once)
  int32_t key = 0;
  if (op == iadd || op == isub) {
    const Slot* local = &s.at(left);
    const Slot* constant = &s.at(right);
    if (op == iadd && local->where == Where::Constant) std::swap(local, constant);
    if (local->where == Where::Local && constant->where == Where::Constant && constant->value > -0x8000 &&
        constant->value < 0x8000) {
      int32_t c = op == isub ? -constant->value : constant->value;
      key = CheckFacts::offsetKey(local->value, c);
    }
  }
  bool commutes = op == iadd || op == imul || op == iand || op == ior || op == ixor || op == isub;
  bool reverse = false;
  if (commutes && s.at(left).where == Where::Constant && s.at(right).where != Where::Constant) {
    s.detachFromHome(right);
    std::swap(s.at(left), s.at(right));
    reverse = op == isub;
  }
  if (s.at(right).where == Where::Constant) {
    int32_t c = s.at(right).value;
    if (s.at(left).where == Where::Constant && op != idiv && op != irem) {
      int32_t a = s.at(left).value, r = 0;
      uint32_t ua = static_cast<uint32_t>(a), uc = static_cast<uint32_t>(c);
      switch (op) {
        case iadd: r = static_cast<int32_t>(ua + uc); break;
        case isub: r = static_cast<int32_t>(ua - uc); break;
        case imul: r = static_cast<int32_t>(ua * uc); break;
        case ishl: r = static_cast<int32_t>(ua << (c & 31)); break;
        case ishr: r = a >> (c & 31); break;
        case iushr: r = static_cast<int32_t>(ua >> (c & 31)); break;
        case iand: r = a & c; break;
        case ior: r = a | c; break;
        case ixor: r = a ^ c; break;
      }
      s.drop(2);
      s.pushConstant(r, stacktype::kInt);
      return true;
    }
    emitIntOperation(reverse ? -op : op, left, true, c);
    s.top().key = key;
    if (op == iand && c >= 0) s.top().atMost = c;  // a mask: counts[x & 255] needs no check
    return true;
  }
  emitIntOperation(op, left, false, 0);
  return true;
}

// `imul; iadd` where the product, just made by the last word, is the right
// operand: the MUL becomes an MLA adding l into d.
bool MethodTranslator::fuseMultiplyAdd(Reg d, Reg l, Reg r) {
  if (multiplyEnd_ != e_.pc() || previousPc_ < 0 || u1(previousPc_) != bc::imul || isLabel(pc_)) return false;
  uint32_t at = e_.pc() - 4;
  uint32_t word = e_.store().readInt(at);
  // MUL r, m, s (always, flags untouched); MLA's Rd must differ from Rm.
  if ((word & 0xfff0f0f0u) != 0xe0000090u || static_cast<Reg>((word >> 16) & 15) != r || l == r ||
      static_cast<Reg>(word & 15) == d) {
    return false;
  }
  e_.store().storeInt(at, 0xe0200090u | fieldN(d) | fieldD(l) | (word & 0x0f0fu));
  return true;
}

// The left operand at slot `left`; the right one above it (a constant c when
// rightConstant). A negative op is the reverse subtraction c - left.
void MethodTranslator::emitIntOperation(int op, int left, bool rightConstant, int32_t c) {
  using namespace bc;
  OperandStack& s = *stack_;
  uint32_t uc = static_cast<uint32_t>(c);
  int start = s.depth() & 3;
  auto finish = [&](Reg d) { s.pushRegister(d, stacktype::kInt); };

  if (!rightConstant) {
    if (op == idiv || op == irem) {
      callEntry(op == idiv ? KernelEntry::IntDiv : KernelEntry::IntRem, 2, 1, stacktype::kInt);
      return;
    }
    Reg l = s.forReading(left);
    Reg r = s.forReading(left + 1, bit(l));
    s.drop(2);
    Reg d = resultRegister();
    switch (op) {
      case iadd:
        if (!fuseMultiplyAdd(d, l, r)) e_.emitDNM(ARMI_ADD, d, l, fieldM(r));
        break;
      case isub: e_.emitDNM(ARMI_SUB, d, l, fieldM(r)); break;
      case iand: e_.emitDNM(ARMI_AND, d, l, fieldM(r)); break;
      case ior: e_.emitDNM(ARMI_ORR, d, l, fieldM(r)); break;
      case ixor: e_.emitDNM(ARMI_EOR, d, l, fieldM(r)); break;
      case imul:
        if (d == r) d = s.scratch(start, bit(l) | bit(r));  // MUL Rd, Rm must differ
        e_.emitNMS(ARMI_MUL, d, r, l);
        multiplyEnd_ = e_.pc();
        break;
      case ishl: case ishr: case iushr: {
        Reg t = s.scratch(start, bit(l) | bit(d));
        e_.emitDNK(ARMI_AND, t, r, 31);
        Shift k = op == ishl ? Shift::LSL : op == ishr ? Shift::ASR : Shift::LSR;
        e_.emitDM(ARMI_MOV, d, shiftedByRegister(l, k, t));
        break;
      }
    }
    finish(d);
    return;
  }

  // Right operand the constant c.
  if (op == imul) {
    if (c == 0) {
      s.drop(2);
      s.pushConstant(0, stacktype::kInt);
      return;
    }
    int k = powerOfTwo(uc);
    if (k >= 0) {
      op = ishl;
      c = k;
      uc = static_cast<uint32_t>(k);
    } else if ((k = powerOfTwo(uc - 1)) >= 1) {
      Reg l = s.forReading(left);
      s.drop(2);
      Reg d = resultRegister();
      e_.emitDNM(ARMI_ADD, d, l, shiftedByImmediate(l, Shift::LSL, k));
      finish(d);
      return;
    } else if ((k = powerOfTwo(uc + 1)) >= 2) {  // 2^k - 1, such as a hash's 31
      Reg l = s.forReading(left);
      s.drop(2);
      Reg d = resultRegister();
      e_.emitDNM(ARMI_RSB, d, l, shiftedByImmediate(l, Shift::LSL, k));
      finish(d);
      return;
    } else {
      s.inRegister(left + 1);
      emitIntOperation(imul, left, false, 0);
      return;
    }
  }
  if (op == idiv || op == irem) {
    // 0x80000000 is a power of two only as an unsigned number: as a divisor
    // it is negative, like every divisor that takes the run-time call.
    int k = c > 0 ? powerOfTwo(uc) : -1;
    if (c >= 3 && k < 0) {
      emitDivisionByConstant(op == irem, left, uc);
      return;
    }
    if (k < 1) {  // by 0, 1 and negative constants: the run-time call
      callEntry(op == idiv ? KernelEntry::IntDiv : KernelEntry::IntRem, 2, 1, stacktype::kInt);
      return;
    }
    Reg l = s.forReading(left);
    s.drop(2);
    Reg d = resultRegister(bit(l));
    if (op == idiv) {
      Reg t = l;
      if (k > 1) {
        t = s.scratch(start, bit(l) | bit(d));
        e_.emitDM(ARMI_MOV, t, shiftedByImmediate(l, Shift::ASR, 31));
      }
      e_.emitDNM(ARMI_ADD, d, l, shiftedByImmediate(t, Shift::LSR, 32 - k));
      e_.emitDM(ARMI_MOV, d, shiftedByImmediate(d, Shift::ASR, k));
    } else {
      Reg t = s.scratch(start, bit(l) | bit(d));
      e_.emitDM(ARMI_MOV, t, shiftedByImmediate(l, Shift::ASR, 31));
      if (uc > 256) {
        e_.emitDM(ARMI_MOV, d, shiftedByImmediate(l, Shift::LSL, 32 - k));
        e_.emitDM(ARMI_MOV | kSetFlags, d, shiftedByImmediate(d, Shift::LSR, 32 - k));
      } else {
        e_.emitDNK(ARMI_AND | kSetFlags, d, l, uc - 1);
      }
      e_.emitDNM(ARMI_ORR, d, d, shiftedByImmediate(t, Shift::LSL, k), Cond::NE);
    }
    finish(d);
    return;
  }
  if (op == ishl || op == ishr || op == iushr) {
    int count = c & 31;
    if (count == 0) {  // the operand itself
      s.drop(1);
      return;
    }
    Reg l = s.forReading(left);
    s.drop(2);
    Reg d = resultRegister();
    Shift k = op == ishl ? Shift::LSL : op == ishr ? Shift::ASR : Shift::LSR;
    e_.emitDM(ARMI_MOV, d, shiftedByImmediate(l, k, count));
    finish(d);
    return;
  }

  Reg l = s.forReading(left);
  s.drop(2);
  Reg d = resultRegister();
  auto immediate = [](uint32_t v) { return encodeImmediate(v) >= 0; };
  auto withRegister = [&](uint32_t ins) {
    Reg t = s.scratch(start, bit(l) | bit(d));
    e_.loadConstant(t, uc);
    e_.emitDNM(ins, d, l, fieldM(t));
  };
  ImmediatePair pair{};
  switch (op) {
    case iadd:
    case isub:
      e_.addImmediate(d, l, op == iadd ? c : static_cast<int32_t>(0u - uc), s.scratch(start, bit(l) | bit(d)));
      break;
    case -isub:  // c - l
      if (c == -1) {
        e_.emitDM(ARMI_MVN, d, fieldM(l));
      } else if (immediate(uc)) {
        e_.emitDNK(ARMI_RSB, d, l, uc);
      } else if (d != l && splitImmediate(uc, &pair)) {
        e_.emitDNK(ARMI_RSB, d, l, pair.first);
        e_.emitDNK(ARMI_ADD, d, d, pair.second);
      } else {
        withRegister(ARMI_RSB);
      }
      break;
    case iand: {
      int k;
      if (immediate(uc)) {
        e_.emitDNK(ARMI_AND, d, l, uc);
      } else if (immediate(~uc)) {
        e_.emitDNK(ARMI_BIC, d, l, ~uc);
      } else if (splitImmediate(~uc, &pair)) {
        e_.emitDNK(ARMI_BIC, d, l, pair.first);
        e_.emitDNK(ARMI_BIC, d, d, pair.second);
      } else if ((k = powerOfTwo(uc + 1)) > 0) {
        e_.emitDM(ARMI_MOV, d, shiftedByImmediate(l, Shift::LSL, 32 - k));
        e_.emitDM(ARMI_MOV, d, shiftedByImmediate(d, Shift::LSR, 32 - k));
      } else if ((k = powerOfTwo(0u - uc)) > 0) {
        e_.emitDM(ARMI_MOV, d, shiftedByImmediate(l, Shift::LSR, k));
        e_.emitDM(ARMI_MOV, d, shiftedByImmediate(d, Shift::LSL, k));
      } else {
        withRegister(ARMI_AND);
      }
      break;
    }
    case ior:
    case ixor: {
      uint32_t ins = op == ior ? ARMI_ORR : ARMI_EOR;
      if (op == ixor && c == -1) {
        e_.emitDM(ARMI_MVN, d, fieldM(l));
      } else if (immediate(uc)) {
        e_.emitDNK(ins, d, l, uc);
      } else if (splitImmediate(uc, &pair)) {
        e_.emitDNK(ins, d, l, pair.first);
        e_.emitDNK(ins, d, d, pair.second);
      } else {
        withRegister(ins);
      }
      break;
    }
  }
  finish(d);
}

// Division or remainder of slot `left` by the constant d (3 <= d < 2^31, not
// a power of two): a multiply-high with d's magic number, no call.
void MethodTranslator::emitDivisionByConstant(bool remainder, int left, uint32_t d) {
  OperandStack& s = *stack_;
  int start = s.depth() & 3;
  Magic magic = magicFor(d);
  Reg l = s.forReading(left);
  s.drop(2);
  Reg result = resultRegister(bit(l));
  uint32_t used = bit(l) | bit(result);
  Reg m = s.scratch(start, used);
  used |= bit(m);
  Reg low = s.scratch(start + 1, used);
  used |= bit(low);
  Reg high = s.scratch(start + 2, used);
  e_.loadConstant(m, static_cast<uint32_t>(magic.multiplier));
  e_.emitDNMS(ARMI_SMULL, low, high, l, m);  // l differs from both halves
  if (magic.multiplier < 0) e_.emitDNM(ARMI_ADD, high, high, fieldM(l));
  if (magic.shift > 0) e_.emitDM(ARMI_MOV, high, shiftedByImmediate(high, Shift::ASR, magic.shift));
  if (!remainder) {
    e_.emitDNM(ARMI_ADD, result, high, shiftedByImmediate(l, Shift::LSR, 31));
  } else {
    e_.emitDNM(ARMI_ADD, high, high, shiftedByImmediate(l, Shift::LSR, 31));
    e_.loadConstant(m, d);
    e_.emitNMS(ARMI_MUL, low, high, m);  // low = quotient * d
    e_.emitDNM(ARMI_SUB, result, l, fieldM(low));
  }
  s.pushRegister(result, stacktype::kInt);
}

// The long operations that take a few instructions inline: add, sub, and,
// or, xor, neg, mul, cmp and shifts. Division and remainder stay calls.
// False for those.
bool MethodTranslator::translateLongInline(int op) {
  using namespace bc;
  OperandStack& s = *stack_;
  int start = s.depth() & 3;
  bool binary = op == ladd || op == lsub || op == land || op == lor || op == lxor || op == lmul || op == lcmp;
  bool shift = op == lshl || op == lshr || op == lushr;
  if (!binary && !shift && op != lneg) return false;
  if (shift && s.top().where != Where::Constant) {
    emitLongShiftByRegister(op);
    return true;
  }
  if (op == lcmp && comparesLongInBranch()) return true;
  if (binary && op != lcmp && s.top().where == Where::Constant && s.top(1).where == Where::Constant &&
      emitLongWithConstant(op)) {
    return true;
  }
  if (op == lneg) {
    emitLongByWords(0, {ARMI_RSB | kSetFlags, 0}, {ARMI_RSC, 0});
    return true;
  }
  if (shift) {
    int n = s.top().value & 63;
    s.drop(1);
    int left = s.depth() - 2;
    if (n == 0) return true;  // the operand itself
    Reg al = s.forReading(left);
    Reg ah = s.forReading(left + 1, bit(al));
    s.drop(2);
    Reg dl, dh;
    if (op == lshl) {
      dh = s.scratch(start + 1, bit(al));
      if (n < 32) {
        e_.emitDM(ARMI_MOV, dh, shiftedByImmediate(ah, Shift::LSL, n));
        e_.emitDNM(ARMI_ORR, dh, dh, shiftedByImmediate(al, Shift::LSR, 32 - n));
        dl = s.scratch(start, bit(dh));
        e_.emitDM(ARMI_MOV, dl, shiftedByImmediate(al, Shift::LSL, n));
      } else {
        e_.emitDM(ARMI_MOV, dh, n == 32 ? fieldM(al) : shiftedByImmediate(al, Shift::LSL, n - 32));
        dl = s.scratch(start, bit(dh));
        e_.emitDK(ARMI_MOV, dl, 0);
      }
    } else {
      Shift high = op == lshr ? Shift::ASR : Shift::LSR;
      dl = s.scratch(start, bit(ah));
      if (n < 32) {
        e_.emitDM(ARMI_MOV, dl, shiftedByImmediate(al, Shift::LSR, n));
        e_.emitDNM(ARMI_ORR, dl, dl, shiftedByImmediate(ah, Shift::LSL, 32 - n));
        dh = s.scratch(start + 1, bit(dl));
        e_.emitDM(ARMI_MOV, dh, shiftedByImmediate(ah, high, n));
      } else {
        e_.emitDM(ARMI_MOV, dl, n == 32 ? fieldM(ah) : shiftedByImmediate(ah, high, n - 32));
        dh = s.scratch(start + 1, bit(dl));
        if (op == lshr) {
          e_.emitDM(ARMI_MOV, dh, shiftedByImmediate(ah, Shift::ASR, 31));
        } else {
          e_.emitDK(ARMI_MOV, dh, 0);
        }
      }
    }
    s.pushRegister(dl, stacktype::kLong);
    s.pushRegister(dh, stacktype::kLongHigh);
    return true;
  }
  auto [al, ah, bl, bh, inputs] = readLongOperands();
  s.drop(4);
  if (op == lcmp) {
    Reg d = s.scratch(start, bit(ah) | bit(bh));
    e_.emitDNM(ARMI_SUB | kSetFlags, d, al, fieldM(bl));
    e_.emitDK(ARMI_MOV, d, 1, Cond::NE);
    e_.emitDK(ARMI_MVN, d, 0, Cond::CC);
    e_.emitNM(ARMI_CMP, ah, fieldM(bh));
    e_.emitDK(ARMI_MOV, d, 1, Cond::GT);
    e_.emitDK(ARMI_MVN, d, 0, Cond::LT);
    s.pushRegister(d, stacktype::kInt);
    return true;
  }
  Reg dl, dh;
  if (op == lmul) {
    // UMULL's halves differ from each other and from Rm; MLA's Rd from Rm.
    dl = s.scratch(start, inputs);
    dh = s.scratch(start + 1, inputs | bit(dl));
    e_.emitDNMS(ARMI_UMULL, dl, dh, al, bl);
    e_.emitDNMS(ARMI_MLA, dh, dh, al, bh);
    e_.emitDNMS(ARMI_MLA, dh, dh, ah, bl);
  } else {
    dl = s.scratch(start, bit(ah) | bit(bh));
    dh = s.scratch(start + 1, bit(dl));
    uint32_t low = op == ladd ? ARMI_ADD | kSetFlags : op == lsub ? ARMI_SUB | kSetFlags
                   : op == land ? ARMI_AND : op == lor ? ARMI_ORR : ARMI_EOR;
    uint32_t high = op == ladd ? ARMI_ADC : op == lsub ? ARMI_SBC : low;
    e_.emitDNM(low, dl, al, fieldM(bl));
    e_.emitDNM(high, dh, ah, fieldM(bh));
  }
  s.pushRegister(dl, stacktype::kLong);
  s.pushRegister(dh, stacktype::kLongHigh);
  return true;
}

MethodTranslator::LongOperands MethodTranslator::readLongOperands() {
  OperandStack& s = *stack_;
  int left = s.depth() - 4;
  Reg al = s.forReading(left);
  Reg ah = s.forReading(left + 1, bit(al));
  Reg bl = s.forReading(left + 2, bit(al) | bit(ah));
  Reg bh = s.forReading(left + 3, bit(al) | bit(ah) | bit(bl));
  return {al, ah, bl, bh, bit(al) | bit(ah) | bit(bl) | bit(bh)};
}

// A long shifted by an int on top: the count taken mod 64 in t; the word
// the other half spills into shifted by 32 - t (nothing for t = 0, since a
// register shift of 32 or more gives 0), and for t >= 32 replaced by the
// other half shifted by t - 32.
void MethodTranslator::emitLongShiftByRegister(int op) {
  using namespace bc;
  OperandStack& s = *stack_;
  int start = s.depth() & 3;
  int left = s.depth() - 3;
  Reg al = s.forReading(left);
  Reg ah = s.forReading(left + 1, bit(al));
  Reg n = s.forReading(left + 2, bit(al) | bit(ah));
  s.drop(3);
  Reg t = s.scratch(start, bit(al) | bit(ah));
  e_.emitDNK(ARMI_AND, t, n, 63);
  Reg v = s.scratch(start + 1, bit(al) | bit(ah) | bit(t));
  e_.emitDNK(ARMI_RSB, v, t, 32);
  bool left64 = op == lshl;
  // lshl fills the high word from the low; the others the low from the high.
  Reg from = left64 ? al : ah, into = left64 ? ah : al;
  Shift toward = left64 ? Shift::LSL : Shift::LSR, back = left64 ? Shift::LSR : Shift::LSL;
  Shift far = op == lshr ? Shift::ASR : toward;  // the word shifted past 32
  Reg mixed = s.scratch(start + 2, bit(al) | bit(ah) | bit(t) | bit(v));
  e_.emitDM(ARMI_MOV, mixed, shiftedByRegister(into, toward, t));
  e_.emitDNM(ARMI_ORR, mixed, mixed, shiftedByRegister(from, back, v));
  e_.emitDNK(ARMI_SUB | kSetFlags, v, t, 32);
  e_.emitDM(ARMI_MOV, mixed, shiftedByRegister(from, far, v), Cond::PL);
  Reg other = s.scratch(start + 3, bit(from) | bit(t) | bit(mixed));
  e_.emitDM(ARMI_MOV, other, shiftedByRegister(from, far, t));
  Reg dl = left64 ? other : mixed, dh = left64 ? mixed : other;
  s.pushRegister(dl, stacktype::kLong);
  s.pushRegister(dh, stacktype::kLongHigh);
}

// add, sub, and, or, xor and mul of a long and a constant, with the
// constant's words as immediates where they fit (mul: where its high word
// is 0, a multiply less). False, emitting nothing, where they do not.
bool MethodTranslator::emitLongWithConstant(int op) {
  using namespace bc;
  OperandStack& s = *stack_;
  int start = s.depth() & 3;
  uint32_t kl = static_cast<uint32_t>(s.top(1).value), kh = static_cast<uint32_t>(s.top().value);
  auto fits = [](uint32_t k) { return encodeImmediate(k) >= 0; };
  LongWordForm low{}, high{};
  switch (op) {
    case ladd: case lsub: {
      // Carry and borrow come out the same from the negated constant
      // (but for 0, which fits).
      uint32_t add = ARMI_ADD | kSetFlags, subtract = ARMI_SUB | kSetFlags;
      uint32_t same = op == ladd ? add : subtract, opposite = op == ladd ? subtract : add;
      if (fits(kl)) {
        low = {same, kl};
      } else if (fits(0u - kl)) {
        low = {opposite, 0u - kl};
      } else {
        return false;
      }
      // a + k + C is a - ~k - !C: ADC with k is SBC with ~k.
      uint32_t carry = op == ladd ? ARMI_ADC : ARMI_SBC, other = op == ladd ? ARMI_SBC : ARMI_ADC;
      if (fits(kh)) {
        high = {carry, kh};
      } else if (fits(~kh)) {
        high = {other, ~kh};
      } else {
        return false;
      }
      break;
    }
    case land: case lor: case lxor: {
      uint32_t ins = op == land ? ARMI_AND : op == lor ? ARMI_ORR : ARMI_EOR;
      auto form = [&](uint32_t k, LongWordForm* f) {
        if (fits(k)) {
          *f = {ins, k};
        } else if (op == land && fits(~k)) {
          *f = {ARMI_BIC, ~k};
        } else {
          return false;
        }
        return true;
      };
      if (!form(kl, &low) || !form(kh, &high)) return false;
      break;
    }
    case lmul: {
      if (kh != 0) return false;
      int left = s.depth() - 4;
      Reg al = s.forReading(left);
      Reg ah = s.forReading(left + 1, bit(al));
      s.drop(4);
      Reg k = s.scratch(start + 2, bit(al) | bit(ah));
      e_.loadConstant(k, kl);
      // UMULL's halves differ from each other and from Rm; MLA's Rd from Rm.
      Reg dl = s.scratch(start, bit(al) | bit(ah) | bit(k));
      Reg dh = s.scratch(start + 1, bit(al) | bit(ah) | bit(k) | bit(dl));
      e_.emitDNMS(ARMI_UMULL, dl, dh, al, k);
      e_.emitDNMS(ARMI_MLA, dh, dh, ah, k);
      s.pushRegister(dl, stacktype::kLong);
      s.pushRegister(dh, stacktype::kLongHigh);
      return true;
    }
    default: return false;
  }
  emitLongByWords(2, low, high);
  return true;
}

// The long below `above` stack words (which are dropped) made into a new
// long one word at a time: each word's instruction with its immediate.
void MethodTranslator::emitLongByWords(int above, LongWordForm low, LongWordForm high) {
  OperandStack& s = *stack_;
  int start = s.depth() & 3;
  int left = s.depth() - 2 - above;
  Reg al = s.forReading(left);
  Reg ah = s.forReading(left + 1, bit(al));
  s.drop(2 + above);
  Reg dl = s.scratch(start, bit(ah));
  Reg dh = s.scratch(start + 1, bit(dl));
  e_.emitDNK(low.ins, dl, al, low.k);
  e_.emitDNK(high.ins, dh, ah, high.k);
  s.pushRegister(dl, stacktype::kLong);
  s.pushRegister(dh, stacktype::kLongHigh);
}

// lcmp right before an if<cond> that only it reaches, the two longs the
// whole stack: the compare is left to the branch, which tests their flags
// (translateBranch). With values below them, r0 and r1 hold the label's
// canonical slots and the compare's scratch register could not be r0 or r1.
bool MethodTranslator::comparesLongInBranch() {
  if (stack_->depth() != 4) return false;
  int next = nextPc_;
  if (next >= static_cast<int>(method_->bytecode.size())) return false;
  int op = method_->bytecode[next];
  if (op < bc::ifeq || op > bc::ifle || isLabel(next)) return false;
  const std::vector<int32_t>& handlers = method_->handlers;
  for (size_t i = 0; i + 2 < handlers.size(); i += 4) {
    if (handlers[i] == next || handlers[i + 1] == next || handlers[i + 2] == next) return false;
  }
  longCompareAt_ = next;
  return true;
}

}  // namespace vylo
