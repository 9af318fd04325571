#include "compiler/arm/arm_emitter.h"

#include <algorithm>

namespace vylo {

using namespace arm;

namespace {

uint32_t magnitudeOf(int32_t offset) {
  return offset < 0 ? 0u - static_cast<uint32_t>(offset) : static_cast<uint32_t>(offset);
}

}  // namespace

// Operands that no instruction can hold are the translator's mistake; the
// method fails like any other rather than carrying a corrupt word.
bool ArmEmitter::check(bool valid) { return valid || fail(Error::BadOperand); }

bool ArmEmitter::immediateField(uint32_t value, uint32_t* field) {
  int32_t encoded = encodeImmediate(value);
  if (!check(encoded >= 0)) return false;
  *field = kImmediate | static_cast<uint32_t>(encoded);
  return true;
}

void ArmEmitter::reset() {
  pool_.clear();
  trampolines_.reset();
  owner_ = nullptr;
  pc_ = limit_ = 0;
  limited_ = false;
  error_ = Error::None;
}

void ArmEmitter::recover() {
  if (error_ == Error::None && pc_ != 0) dumpLiteralPool();
  pool_.clear();
  error_ = Error::None;
}

bool ArmEmitter::fail(Error e) {
  if (error_ == Error::None) error_ = e;
  return false;
}

// ---------------------------------------------------------------- blocks

bool ArmEmitter::openBlock(const void* owner, uint32_t size, uint32_t minSize) {
  if (error_ != Error::None) return false;
  uint32_t start = store_.allocate(owner, size, minSize);
  if (start == 0) return fail(Error::NoBlock);
  owner_ = owner;
  pc_ = start;
  limit_ = store_.limit();
  limited_ = limit_ - start < size;
  return true;
}

void ArmEmitter::closeBlock() {
  if (error_ == Error::None) store_.setUsage(owner_, pc_);
}

bool ArmEmitter::roomFor(uint32_t n) {
  if (error_ != Error::None) return false;
  if (pc_ == 0) return fail(Error::NoBlock);
  if (limit_ - pc_ < n) return fail(Error::BlockFull);
  return true;
}

void ArmEmitter::put(uint32_t word) {
  if (!roomFor(4)) return;
  store_.storeInt(pc_, word);
  pc_ += 4;
}

void ArmEmitter::putBranch(uint32_t word) {
  if (!roomFor(4)) return;
  store_.storeBranch(pc_, word);
  pc_ += 4;
}

void ArmEmitter::reserve(uint32_t n) {
  if (error_ != Error::None) return;
  uint32_t end = pc_ + n;
  bool dumpDue = !pool_.empty() && end - pool_.oldestLoad() > kPoolDistance;
  if (dumpDue) end += 4;  // the branch around the pool
  if (limited_ && static_cast<int64_t>(limit_) - pool_.maxSize() - 4 < end) {
    continueInNewBlock(n);
  } else if (dumpDue) {
    dumpWithBranchAround();
  }
}

bool ArmEmitter::openBlockOnOnePage(const void* owner, uint32_t size, uint32_t minSize, uint32_t bytes) {
  if (!openBlock(owner, size, minSize)) return false;
  if (!store_.keepsPageOffsets() || bytes >= kPage) return true;
  uint32_t gap = kPage - (pc_ & (kPage - 1));
  if (gap >= bytes || limit_ - pc_ < gap + size) return true;
  store_.setUsage(owner_, pc_ + gap);
  return openBlock(owner, size, minSize);
}

uint32_t ArmEmitter::keepOnOnePage(uint32_t bytes, bool fallsThrough, uint32_t maxGap) {
  if (error_ != Error::None || !store_.keepsPageOffsets() || bytes >= kPage) return 0;
  // A block ending inside the loop would go on in another block, anywhere:
  // the loop starts the new block instead.
  reserve(bytes);
  if (error_ != Error::None) return 0;
  auto gap = [&] { return kPage - (pc_ & (kPage - 1)); };
  if (gap() >= bytes || gap() > maxGap) return 0;
  reserve(gap() + 8);  // a limited block may go on in a new one
  if (error_ != Error::None || gap() >= bytes || gap() > maxGap) return 0;
  if (limit_ - pc_ < gap() + 8 + (limited_ ? pool_.maxSize() + 4 : 0)) return 0;
  uint32_t start = pc_, page = pc_ + gap();
  uint32_t over = fallsThrough ? emitBranch(Cond::AL, false, 0) : 0;
  dumpLiteralPool();  // a pool larger than the gap leaves the code where it ends
  while (pc_ < page && error_ == Error::None) put(0xe1a00000);  // NOP
  if (fallsThrough) bindLabel(over);
  return pc_ - start;
}

// The block is nearly full: a branch to a new block, with the pool between.
void ArmEmitter::continueInNewBlock(uint32_t n) {
  uint32_t placeholder = pc_;
  put(0);
  uint32_t end;
  dumpPoolAt(&end);
  if (error_ != Error::None) return;
  store_.setUsage(owner_, end);
  uint32_t size = std::max<uint32_t>(n + 4, 128);
  uint32_t start = store_.allocate(owner_, size, size);
  if (start == 0) {
    fail(Error::NoBlock);
    return;
  }
  if (!branchReaches(placeholder, start)) {
    fail(Error::BranchOutOfRange);
    return;
  }
  store_.storeBranch(placeholder, withBranchOffset(ARMI_B, branchOffsetField(placeholder, start)));
  pc_ = start;
  limit_ = store_.limit();
  limited_ = true;
  if (blockListener_) blockListener_(placeholder + 4, start);
}

void ArmEmitter::dumpWithBranchAround() {
  uint32_t placeholder = pc_;
  put(0);
  uint32_t end;
  dumpPoolAt(&end);
  if (error_ != Error::None) return;
  store_.storeInt(placeholder, withBranchOffset(ARMI_B, branchOffsetField(placeholder, end)));
}

void ArmEmitter::dumpPoolAt(uint32_t* end) {
  *end = pc_;
  if (pool_.empty() || !roomFor(pool_.maxSize())) return;
  switch (pool_.dump(store_, pc_, end)) {
    case LiteralPool::Dump::Done: break;
    case LiteralPool::Dump::Unresolved: fail(Error::Unresolved); break;
    case LiteralPool::Dump::OutOfReach: fail(Error::LiteralOutOfReach); break;
  }
  pc_ = *end;
}

void ArmEmitter::dumpLiteralPool() {
  uint32_t end;
  dumpPoolAt(&end);
}

void ArmEmitter::flushLiteralPoolAtBlockEnd() {
  if (!pool_.empty() && pc_ - pool_.oldestLoad() > kPoolDistanceAtBlockEnd) dumpLiteralPool();
}

// ---------------------------------------------------------------- words by fields

void ArmEmitter::emit(uint32_t word, Cond c) {
  reserve(4);
  put(withCondition(word, c));
}

void ArmEmitter::emitDNM(uint32_t ins, Reg rd, Reg rn, uint32_t operand2, Cond c) {
  emit(ins | fieldD(rd) | fieldN(rn) | operand2, c);
}

void ArmEmitter::emitDNK(uint32_t ins, Reg rd, Reg rn, uint32_t value, Cond c) {
  uint32_t field;
  if (immediateField(value, &field)) emit(ins | fieldD(rd) | fieldN(rn) | field, c);
}

void ArmEmitter::emitDM(uint32_t ins, Reg rd, uint32_t operand2, Cond c) {
  emit(ins | fieldD(rd) | operand2, c);
}

void ArmEmitter::emitDK(uint32_t ins, Reg rd, uint32_t value, Cond c) {
  uint32_t field;
  if (immediateField(value, &field)) emit(ins | fieldD(rd) | field, c);
}

void ArmEmitter::emitNM(uint32_t ins, Reg rn, uint32_t operand2, Cond c) {
  emit(ins | fieldN(rn) | operand2, c);
}

void ArmEmitter::emitNK(uint32_t ins, Reg rn, uint32_t value, Cond c) {
  uint32_t field;
  if (immediateField(value, &field)) emit(ins | fieldN(rn) | field, c);
}

void ArmEmitter::emitLSO(uint32_t ins, Reg rd, Reg rn, int32_t offset, Cond c) {
  uint32_t magnitude = magnitudeOf(offset);
  if (!check(magnitude <= 0xfff && ((ins & kPreIndex) != 0 || (ins & kWriteBack) == 0))) return;
  if (offset < 0) ins &= ~kUp;
  emit(ins | fieldD(rd) | fieldN(rn) | magnitude, c);
}

void ArmEmitter::emitLSR(uint32_t ins, Reg rd, Reg rn, uint32_t operand, bool subtract, Cond c) {
  if (subtract) ins &= ~kUp;
  emit(ins | kRegisterOffset | fieldD(rd) | fieldN(rn) | operand, c);
}

void ArmEmitter::emitLSXO(uint32_t ins, Reg rd, Reg rn, int32_t offset, Cond c) {
  uint32_t magnitude = magnitudeOf(offset);
  if (!check(magnitude <= 0xff)) return;
  if (offset < 0) ins &= ~kUp;
  emit(ins | fieldD(rd) | fieldN(rn) | extraOffset(magnitude), c);
}

void ArmEmitter::emitLSXR(uint32_t ins, Reg rd, Reg rn, Reg rm, bool subtract, Cond c) {
  if (subtract) ins &= ~kUp;
  emit((ins & ~kExtraImmediate) | fieldD(rd) | fieldN(rn) | fieldM(rm), c);
}

void ArmEmitter::emitNMS(uint32_t ins, Reg rd, Reg rm, Reg rs, Cond c) {
  emit(ins | fieldN(rd) | fieldM(rm) | fieldS(rs), c);
}

void ArmEmitter::emitDNMS(uint32_t ins, Reg rd, Reg rn, Reg rm, Reg rs, Cond c) {
  emit(ins | fieldD(rd) | fieldN(rn) | fieldM(rm) | fieldS(rs), c);
}

void ArmEmitter::emitBlock(uint32_t ins, Reg rn, uint16_t regs, Cond c) {
  emit(ins | fieldN(rn) | regs, c);
}

void ArmEmitter::emitM(uint32_t ins, Reg rm, Cond c) { emit(ins | fieldM(rm), c); }

// ---------------------------------------------------------------- constants

// ins1 #first from rn to rd, then ins2 #second from rd to rd.
bool ArmEmitter::tryTwoImmediates(uint32_t ins1, uint32_t ins2, Reg rd, Reg rn, uint32_t value,
                                  bool roundingUp, Cond c) {
  ImmediatePair pair{};
  if (!(roundingUp ? splitImmediateRoundingUp(value, &pair) : splitImmediate(value, &pair))) return false;
  emitDNK(ins1, rd, rn, pair.first, c);
  emitDNK(ins2, rd, rd, pair.second, c);
  return true;
}

void ArmEmitter::loadConstant(Reg rd, uint32_t value, Cond c) {
  if (encodeImmediate(value) >= 0) return emitDK(ARMI_MOV, rd, value, c);
  if (encodeImmediate(~value) >= 0) return emitDK(ARMI_MVN, rd, ~value, c);
  if (tryTwoImmediates(ARMI_MOV, ARMI_ORR, rd, R0, value, false, c)) return;
  if (tryTwoImmediates(ARMI_MOV, ARMI_SUB, rd, R0, value, true, c)) return;
  if (tryTwoImmediates(ARMI_MVN, ARMI_BIC, rd, R0, ~value, false, c)) return;
  loadLiteral(rd, {LiteralKind::Int, Operand::of(value)}, c);
}

void ArmEmitter::loadLiteral(Reg rd, const Literal& literal, Cond c) {
  reserve(8);  // the load and its pool word
  if (!roomFor(4)) return;
  pool_.add(literal, pc_);
  put(withCondition(ARMI_LDR | fieldD(rd) | fieldN(PC), c));
}

void ArmEmitter::addImmediate(Reg rd, Reg rn, int32_t value, Reg scratch) {
  uint32_t v = static_cast<uint32_t>(value), negated = 0u - v;
  if (encodeImmediate(v) >= 0) return emitDNK(ARMI_ADD, rd, rn, v);
  if (encodeImmediate(negated) >= 0) return emitDNK(ARMI_SUB, rd, rn, negated);
  if (tryTwoImmediates(ARMI_ADD, ARMI_ADD, rd, rn, v, false)) return;
  if (tryTwoImmediates(ARMI_ADD, ARMI_SUB, rd, rn, v, true)) return;
  if (tryTwoImmediates(ARMI_SUB, ARMI_SUB, rd, rn, negated, false)) return;
  Reg temp = rd == SP ? LR : rd == rn ? scratch : rd;
  if (!check(temp != rn)) return;
  if (encodeImmediate(~v) >= 0) {
    emitDK(ARMI_MVN, temp, ~v);
  } else {
    loadLiteral(temp, {LiteralKind::Int, Operand::of(v)});
  }
  emitDNM(ARMI_ADD, rd, rn, fieldM(temp));
}

void ArmEmitter::testZero(Reg rn, Cond c) { emitNM(ARMI_TST, rn, fieldM(rn), c); }

void ArmEmitter::compareImmediate(Reg rn, int32_t value, Reg scratch, bool equalityOnly) {
  uint32_t v = static_cast<uint32_t>(value), negated = 0u - v;
  if (equalityOnly && v == 0) return testZero(rn);
  if (encodeImmediate(v) >= 0) return emitNK(ARMI_CMP, rn, v);
  if (encodeImmediate(negated) >= 0) return emitNK(ARMI_CMN, rn, negated);
  if (!check(scratch != rn)) return;
  if (equalityOnly) {
    if (tryTwoImmediates(ARMI_SUB, ARMI_SUB | kSetFlags, scratch, rn, v, false)) return;
    if (tryTwoImmediates(ARMI_SUB, ARMI_ADD | kSetFlags, scratch, rn, v, true)) return;
    if (tryTwoImmediates(ARMI_ADD, ARMI_ADD | kSetFlags, scratch, rn, negated, false)) return;
  }
  loadConstant(scratch, v);
  emitNM(ARMI_CMP, rn, fieldM(scratch));
}

// ---------------------------------------------------------------- branches

uint32_t ArmEmitter::emitBranch(Cond c, bool link, uint32_t target) {
  reserve(4);
  if (error_ != Error::None) return target;
  uint32_t word = withCondition(link ? ARMI_BL : ARMI_B, c);
  uint32_t at = pc_;
  if (target == 0) {
    put(word);
    return at + 1;
  }
  if (chain::isPending(target)) {
    uint32_t field = static_cast<uint32_t>(static_cast<int32_t>(chain::newest(target) - at) >> 2);
    put(withBranchOffset(word, field));
    return at + 1;
  }
  if (branchReaches(at, target)) {
    putBranch(withBranchOffset(word, branchOffsetField(at, target)));
    return target;
  }
  branchThroughTrampoline(c, link, Operand::of(target));
  return target;
}

Cond ArmEmitter::compareCondition(int kind) {
  static const Cond byKind[] = {Cond::EQ, Cond::NE, Cond::LT, Cond::GE, Cond::GT, Cond::LE};
  return kind >= 0 && kind < 6 ? byKind[kind] : Cond::AL;
}

uint32_t ArmEmitter::emitCompareBranch(int kind, uint32_t label) {
  return emitBranch(compareCondition(kind), false, label);
}

void ArmEmitter::emitCall(Cond c, bool link, const Operand& target) {
  reserve(4);
  if (!roomFor(4)) return;
  uint32_t word = withCondition(link ? ARMI_BL : ARMI_B, c);
  switch (store_.storeFarBranch(pc_, word, target)) {
    case FarBranch::Placed: pc_ += 4; break;
    case FarBranch::OutOfRange: branchThroughTrampoline(c, link, target); break;
    case FarBranch::Unresolved: fail(Error::Unresolved); break;
  }
}

// The first trampoline for the target: a pending chain until the epilogue
// places it. A placed one out of reach gets a trampoline of its own (a
// second hop), through emitBranch.
uint32_t ArmEmitter::branchThroughTrampoline(Cond c, bool link, const Operand& target) {
  uint32_t index = trampolines_.entryFor(target);
  uint32_t chain = emitBranch(c, link, trampolines_[index].chain);
  trampolines_[index].chain = chain;
  return chain;
}

uint32_t ArmEmitter::bindLabel(uint32_t chain, uint32_t imageId) {
  if (error_ != Error::None) return pc_;
  if (!patchChain(store_, chain, pc_)) fail(Error::BranchOutOfRange);
  if (imageId != 0) store_.defineId(imageId, pc_);
  return pc_;
}

void ArmEmitter::patchCalls(uint32_t chain, uint32_t target) {
  if (!patchChain(store_, chain, target)) fail(Error::BranchOutOfRange);
}

void ArmEmitter::patchCallsToTrap(uint32_t chain, uint32_t trapEntry) {
  TrampolineTable::Entry& entry = trampolines_[trapEntry];
  if (chain::isBound(entry.chain)) {
    patchCalls(chain, entry.chain);
  } else {
    entry.chain = joinChains(store_, chain, entry.chain);
  }
}

void ArmEmitter::emitTrampolines() {
  for (uint32_t i = trampolines_.placed(); i < trampolines_.size() && error_ == Error::None; i++) {
    reserve(8);
    if (!roomFor(8)) return;
    TrampolineTable::Entry& entry = trampolines_[i];
    if (!patchChain(store_, entry.chain, pc_)) fail(Error::BranchOutOfRange);
    entry.chain = pc_;
    put((ARMI_LDR & ~kUp) | fieldD(PC) | fieldN(PC) | 4);  // ldr pc, [pc, #-4]
    if (!store_.storeLiteral(pc_, {LiteralKind::CodeAddress, entry.target})) fail(Error::Unresolved);
    pc_ += 4;
  }
  trampolines_.markPlaced();
}

}  // namespace vylo
