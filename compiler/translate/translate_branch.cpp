// Compares and branches, goto, tableswitch and lookupswitch. Every transfer
// leaves the stack canonical (slots 0 and 1 in r0 and r1, the rest in their
// homes), the state every label expects.
#include <algorithm>
#include <functional>
#include <vector>

#include "compiler/classfile/bytecodes.h"
#include "compiler/translate/method_translator.h"

namespace vylo {

using namespace arm;

namespace {

uint32_t bit(Reg r) { return 1u << r; }

// Compare kinds of emitCompareBranch: 0 EQ, 1 NE, 2 LT, 3 GE, 4 GT, 5 LE.
constexpr int kEq = 0, kNe = 1, kLt = 2, kGe = 3, kGt = 4, kLe = 5;
int swappedKind(int kind) {
  static const int swapped[6] = {0, 1, 4, 5, 2, 3};
  return swapped[kind];
}

}  // namespace

bool MethodTranslator::translateBranch(int op) {
  using namespace bc;
  OperandStack& s = *stack_;
  int32_t offset = op == goto_w ? s4(pc_ + 1) : s2(pc_ + 1);
  int target = branchTarget(offset);
  // A counted loop's passes are few: the code around it polls for them.
  const std::vector<int>& counted = loopGuards_.countedBranches;
  const std::vector<int>& unpolled = loopGuards_.unpolledBranches;
  bool polls = offset <= 0 && std::find(counted.begin(), counted.end(), pc_) == counted.end() &&
               std::find(unpolled.begin(), unpolled.end(), pc_) == unpolled.end();
  bool conditional = op != goto_ && op != goto_w;
  if (polls && !conditional) emitYieldPoint();
  if (!conditional) {
    if (target == nextPc_) return true;  // to the next instruction
    for (const CheckBeforeGoto& check : checksBeforeGoto_) {
      if (check.pc != pc_) continue;
      s.pushLocal(check.local, stacktype::kReference, false);
      nullCheck(s.depth() - 1, s.forReading(s.depth() - 1));
      s.drop(1);
    }
    // A jump to a return returns here, when returns end the frame in place.
    int targetOp = u1(target);
    if (returnsInPlace() && targetOp >= ireturn && targetOp <= return_) return translateReturn(targetOp);
    startRowHoist();
    s.makeCanonical();
    uint32_t& label = labelAt(target);
    label = e_.emitBranch(Cond::AL, false, label);
    return false;
  }
  if (op == ifeq && instanceTest_.end == pc_ && instanceTest_.local >= 0 && !isLabel(pc_)) {
    provenInstance_ = {instanceTest_.local, instanceTest_.cls, nextPc_};
  }
  int operands = (op >= if_icmpeq && op <= if_acmpne) ? 2 : 1;
  int kind;
  if (op >= ifeq && op <= ifle) {
    kind = op - ifeq;
  } else if (op >= if_icmpeq && op <= if_icmple) {
    kind = op - if_icmpeq;
  } else if (op == if_acmpeq || op == if_acmpne) {
    kind = op - if_acmpeq;
  } else {
    kind = op == ifnull ? kEq : kNe;
  }
  if (longCompareAt_ == pc_) {
    longCompareAt_ = -1;
    emitLongCompareBranch(kind, target, polls);
    return true;
  }
  s.makeCanonical(operands);
  int left = s.depth() - operands;
  int32_t constant = 0;
  bool rightConstant = true;
  if (operands == 2) {
    if (s.at(left).where == Where::Constant && s.at(left + 1).where != Where::Constant) {
      s.detachFromHome(left + 1);
      std::swap(s.at(left), s.at(left + 1));
      kind = swappedKind(kind);
    }
    rightConstant = s.at(left + 1).where == Where::Constant;
    constant = s.at(left + 1).value;
  }
  Reg l = s.forReading(left);
  Reg r = rightConstant ? l : s.forReading(left + 1, bit(l));
  uint32_t v = static_cast<uint32_t>(constant);
  bool oneInstruction = !rightConstant || encodeImmediate(v) >= 0 || encodeImmediate(0u - v) >= 0;
  // The yield point keeps r0-r3 and the homes, not ip or lr: the compare
  // made again after it needs its operands.
  uint32_t kept = ~(bit(IP) | bit(LR));
  if (polls && oneInstruction && (kept & bit(l)) && (kept & bit(r))) {
    s.drop(operands);
    return translatePollingBackEdge(kind, target, [&] {
      if (!rightConstant) return e_.emitNM(ARMI_CMP, l, fieldM(r));
      if (v == 0 && kind <= kNe) return e_.testZero(l);
      if (encodeImmediate(v) >= 0) return e_.emitNK(ARMI_CMP, l, v);
      e_.emitNK(ARMI_CMN, l, 0u - v);
    });
  }
  if (polls) {
    emitYieldPoint();  // it may take an operand from ip or lr: read again
    l = s.forReading(left);
    if (!rightConstant) r = s.forReading(left + 1, bit(l));
  }
  if (rightConstant) {
    e_.compareImmediate(l, constant, s.scratch(s.depth() & 3, bit(l)), kind <= kNe);
  } else {
    e_.emitNM(ARMI_CMP, l, fieldM(r));
  }
  s.drop(operands);
  uint32_t& label = labelAt(target);
  label = e_.emitCompareBranch(kind, label);
  return true;
}

// `lcmp; if<cond>` on the two longs below the top: EQ and NE compare the
// high words, then the low ones where those are equal; LT and GE take the
// flags of the 64-bit subtraction (low words, then high words with the
// borrow), GT and LE those of the reversed one.
void MethodTranslator::emitLongCompareBranch(int kind, int target, bool polls) {
  OperandStack& s = *stack_;
  s.makeCanonical(4);
  if (polls) emitYieldPoint();
  auto [al, ah, bl, bh, inputs] = readLongOperands();
  if (kind == kEq || kind == kNe) {
    e_.emitNM(ARMI_CMP, ah, fieldM(bh));
    e_.emitNM(ARMI_CMP, al, fieldM(bl), Cond::EQ);
  } else {
    if (kind == kGt || kind == kLe) {
      std::swap(al, bl);
      std::swap(ah, bh);
      kind = kind == kGt ? kLt : kGe;
    }
    Reg t = s.scratch(s.depth() & 3, inputs);
    e_.emitNM(ARMI_CMP, al, fieldM(bl));
    e_.emitDNM(ARMI_SBC | kSetFlags, t, ah, fieldM(bh));
  }
  s.drop(4);
  uint32_t& label = labelAt(target);
  label = e_.emitCompareBranch(kind, label);
}

// A loop's backward branch and its yield point in one test, so that a pass
// takes one conditional branch (each one ends a block of the host's code):
// the compare runs, then Z is made "the compare held and the flag (0 or 1)
// is clear" and the branch is a BEQ. EQ, LE and GE hold for equal operands,
// so where they fail Z is clear already and a TST of the flag where they
// held does it; for LT, GT and NE lr becomes 1 where they fail, then the TST.
// The emulator works out C and V for every CMP and arithmetic instruction
// and only N and Z for a logical one, and a compare under a condition costs
// it most: the flag is never compared, and the compare never conditional.
// Falling through with the flag clear leaves the loop at once; with it set,
// the yield point runs and the branch is tried again.
bool MethodTranslator::translatePollingBackEdge(int kind, int target, const std::function<void()>& compare) {
  stack_->spillRegisters(bit(IP) | bit(LR));
  auto loadFlag = [&] {
    e_.loadLiteral(LR, {LiteralKind::DataRef, Operand::variable(KernelVariable::RescheduleFlag)});
    e_.emitLSO(ARMI_LDR, LR, LR, 0);
  };
  loadFlag();
  compare();
  Cond holds = ArmEmitter::compareCondition(kind);
  bool holdsWhenEqual = kind == kEq || kind == kLe || kind == kGe;
  if (holdsWhenEqual) {
    e_.testZero(LR, holds);
  } else {
    e_.emitDK(ARMI_MOV, LR, 1, invert(holds));
    e_.testZero(LR);
  }
  uint32_t& label = labelAt(target);
  label = e_.emitBranch(Cond::EQ, false, label);
  // Fallen through: the compare failed or the slice ran out.
  if (!holdsWhenEqual) loadFlag();
  e_.testZero(LR);
  uint32_t loopEnds = e_.emitBranch(Cond::EQ, false, 0);
  trapIf(Cond::AL, KernelEntry::YieldPoint);
  forgetMemoryFacts();
  compare();
  uint32_t& again = labelAt(target);
  again = e_.emitCompareBranch(kind, again);
  e_.bindLabel(loopEnds);
  return true;
}

bool MethodTranslator::translateSwitch(int op) {
  OperandStack& s = *stack_;
  int at = (pc_ + 4) & ~3;
  int defaultTarget = branchTarget(s4(at));
  s.makeCanonical(1);
  Reg key = s.forReading(s.depth() - 1);
  s.drop(1);
  uint32_t exclude = bit(key) | 0x3;  // r0/r1 may hold the canonical slots 0 and 1

  // A jump table over key - low in [0, count): out of range goes to the default.
  auto jumpTable = [&](int32_t low, const std::vector<int>& targets) {
    Reg t = key;
    if (low != 0) {
      t = s.scratch(0, exclude);
      e_.addImmediate(t, key, static_cast<int32_t>(0u - static_cast<uint32_t>(low)), s.scratch(1, exclude | bit(t)));
    }
    e_.compareImmediate(t, static_cast<int32_t>(targets.size() - 1), s.scratch(2, exclude | bit(t)), false);
    e_.reserve(4 * static_cast<uint32_t>(targets.size() + 2));  // no pool inside the table
    e_.emitDNM(ARMI_ADD, PC, PC, shiftedByImmediate(t, Shift::LSL, 2), Cond::LS);
    uint32_t& fallback = labelAt(defaultTarget);
    fallback = e_.emitBranch(Cond::AL, false, fallback);
    for (int target : targets) {
      uint32_t& label = labelAt(target);
      label = e_.emitBranch(Cond::AL, false, label);
    }
  };

  if (op == bc::tableswitch) {
    int32_t low = s4(at + 4), high = s4(at + 8);
    if (high < low) formatError();
    std::vector<int> targets;
    for (int64_t k = 0; k <= static_cast<int64_t>(high) - low; k++) {
      targets.push_back(branchTarget(s4(at + 12 + 4 * static_cast<int>(k))));
    }
    jumpTable(low, targets);
    return false;
  }

  int32_t pairs = s4(at + 4);
  if (pairs < 0) formatError();
  std::vector<int32_t> keys(pairs);
  std::vector<int> targets(pairs);
  for (int i = 0; i < pairs; i++) {
    keys[i] = s4(at + 8 + 8 * i);
    targets[i] = branchTarget(s4(at + 12 + 8 * i));
  }
  // The key becomes the running register: it holds key - v, v being what
  // was subtracted so far, so the differences between sorted keys stay small.
  if (!(OperandStack::kScratchMask & bit(key))) {
    Reg copy = s.scratch(0, exclude);
    e_.emitDM(ARMI_MOV, copy, fieldM(key));
    key = copy;
    exclude |= bit(key);
  }
  // Flags from key - v - d, in one instruction when a signed test follows.
  auto subtract = [&](uint32_t d, bool equalityOnly) {
    ImmediatePair pair{};
    if (encodeImmediate(d) >= 0) {
      e_.emitDNK(ARMI_SUB | kSetFlags, key, key, d);
    } else if (encodeImmediate(0u - d) >= 0) {
      e_.emitDNK(ARMI_ADD | kSetFlags, key, key, 0u - d);
    } else if (equalityOnly && splitImmediate(d, &pair)) {
      e_.emitDNK(ARMI_SUB, key, key, pair.first);
      e_.emitDNK(ARMI_SUB | kSetFlags, key, key, pair.second);
    } else if (equalityOnly && splitImmediate(0u - d, &pair)) {
      e_.emitDNK(ARMI_ADD, key, key, pair.first);
      e_.emitDNK(ARMI_ADD | kSetFlags, key, key, pair.second);
    } else {
      Reg t = s.scratch(2, exclude);
      e_.loadConstant(t, d);
      e_.emitDNM(ARMI_SUB | kSetFlags, key, key, fieldM(t));
    }
  };
  auto branchTo = [&](int i, int kind) {
    uint32_t& label = labelAt(targets[i]);
    label = e_.emitCompareBranch(kind, label);
  };
  auto toDefault = [&] {
    uint32_t& label = labelAt(defaultTarget);
    label = e_.emitBranch(Cond::AL, false, label);
    e_.flushLiteralPoolAtBlockEnd();
  };
  auto difference = [](int32_t a, int32_t b) { return static_cast<uint32_t>(a) - static_cast<uint32_t>(b); };
  auto consecutive = [&](int from, int to) { return static_cast<int64_t>(keys[to]) - keys[from] == to - from; };
  // Ranges [first, last] of the sorted keys: linear tests when short (or
  // when the span overflows), a jump table when consecutive, else a split
  // at the edge of a run of consecutive keys. A key inside a range's span
  // never wraps against v; one outside it matches nothing there anyway.
  std::function<void(int, int, int32_t)> range = [&](int first, int last, int32_t v) {
    int count = last - first + 1;
    if (count <= 0) return toDefault();
    if (count < 5 || static_cast<int32_t>(difference(keys[last], keys[first])) < 0) {
      for (int i = first; i <= last; i++) {
        subtract(difference(keys[i], v), true);
        branchTo(i, kEq);
        v = keys[i];
      }
      return toDefault();
    }
    if (consecutive(first, last)) {
      // key - v in [keys[first] - v, keys[last] - v]: shifted to [0, count)
      subtract(difference(keys[first], v), true);
      e_.compareImmediate(key, count - 1, s.scratch(2, exclude), false);
      e_.reserve(4 * static_cast<uint32_t>(count + 2));  // no pool inside the table
      e_.emitDNM(ARMI_ADD, PC, PC, shiftedByImmediate(key, Shift::LSL, 2), Cond::LS);
      uint32_t& fallback = labelAt(defaultTarget);
      fallback = e_.emitBranch(Cond::AL, false, fallback);
      for (int i = first; i <= last; i++) branchTo(i, -1);
      return;
    }
    int m = (first + last) / 2, h = m;
    if (consecutive(m, last)) {
      while (h > first && static_cast<int64_t>(keys[h]) - keys[h - 1] == 1) h--;
      if (h > first) h--;
    } else {
      while (h < last && static_cast<int64_t>(keys[h + 1]) - keys[h] == 1) h++;
      if (h < last) h++;
    }
    if (h == first || h == last) {
      subtract(difference(keys[h], v), true);
      branchTo(h, kEq);
      return h == first ? range(first + 1, last, keys[h]) : range(first, last - 1, keys[h]);
    }
    subtract(difference(keys[h], v), false);
    uint32_t upper = e_.emitCompareBranch(kGt, 0);
    branchTo(h, kEq);
    range(first, h - 1, keys[h]);
    e_.bindLabel(upper);
    range(h + 1, last, keys[h]);
  };
  range(0, pairs - 1, 0);
  return false;
}

}  // namespace vylo

namespace vylo {

// Before the goto into a qualifying loop (row_hoists.h): its row into lr,
// when reading it here needs no check (the array known non-null, the index
// in its bounds), so the load can neither fault nor be made too early.
void MethodTranslator::startRowHoist() {
  for (size_t k = 0; k < rowHoists_.size(); k++) {
    const RowHoist& h = rowHoists_[k];
    if (h.entry != pc_) continue;
    bool constantIndex = static_cast<size_t>(h.index) < constantLocals_.size() && constantLocals_[h.index];
    int32_t array = CheckFacts::localKey(h.array);
    bool nonNull = (static_cast<size_t>(h.array) < arrayLengths_.size() && arrayLengths_[h.array] >= 0) ||
                   facts_.isNonNull(array);
    if (constantIndex || !nonNull || !facts_.isInBounds(array, CheckFacts::localKey(h.index))) return;
    OperandStack& s = *stack_;
    s.pushLocal(h.array, stacktype::kReference, true);
    s.pushLocal(h.index, stacktype::kInt, false);
    Reg a = s.forReading(s.depth() - 2, bit(LR));
    Reg i = s.forReading(s.depth() - 1, bit(a) | bit(LR));
    e_.emitDNM(ARMI_ADD, LR, a, shiftedByImmediate(i, Shift::LSL, 2));
    e_.emitLSO(ARMI_LDR, LR, LR, array::kData);
    s.drop(2);
    s.reserve(bit(LR));
    activeHoist_ = static_cast<int>(k);
    return;
  }
}

// Inside the loop: `aload array; iload index; aaload` is the row in lr. Past
// the loop lr is free again.
bool MethodTranslator::takeHoistedRow() {
  if (activeHoist_ < 0) return false;
  const RowHoist& h = rowHoists_[activeHoist_];
  if (pc_ > h.last) {
    activeHoist_ = -1;
    stack_->reserve(0);
    return false;
  }
  for (const auto& [site, end] : h.sites) {
    if (site != pc_) continue;
    stack_->pushRegister(LR, stacktype::kReference);
    if (static_cast<size_t>(h.array) < rowLengths_.size() && rowLengths_[h.array] >= 0) {
      stack_->top().arrayLength = rowLengths_[h.array];
      stack_->top().nonNull = true;
    }
    nextPc_ = end;
    return true;
  }
  return false;
}

}  // namespace vylo
