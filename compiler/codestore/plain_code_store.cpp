/*
 * Writes code directly into arena memory and turns operands into real addresses. allocate offers
 * the free position without claiming it; the caller stores its words, and setUsage then moves the
 * position and flushes. storeInt widens one dirty range that flushWritten hands to the arena, and
 * finish flushes words stored after the last setUsage.
 */
#include "compiler/codestore/plain_code_store.h"

#include <algorithm>

#include "compiler/arm/arm_encoding.h"
#include "compiler/codestore/code_arena.h"

namespace vylo {

uint32_t PlainCodeStore::allocate(const void*, uint32_t size, uint32_t minSize) {
  // Nothing is reserved here: a second call before setUsage returns the same address.
  if (limit_ - current_ >= size && current_ != 0) return current_;
  // The rest of the old chunk is given up; whatever was written there stays.
  for (uint32_t want : {std::max(size, kMinChunk), size, minSize}) {
    if (want == 0 || want > CodeArena::kMaxSize) continue;
    uint8_t* chunk = CodeArena::allocate(want);
    if (chunk == nullptr) continue;
    current_ = reinterpret_cast<uint32_t>(chunk);
    limit_ = current_ + ((want + CodeArena::kPageSize - 1) & ~(CodeArena::kPageSize - 1));
    return current_;
  }
  return 0;
}

void PlainCodeStore::setUsage(const void*, uint32_t end) {
  // Keeps the next allocation on a word boundary. end must not pass limit_, or the subtraction in
  // allocate would wrap.
  current_ = (end + 3) & ~3u;
  flushWritten();
}

void PlainCodeStore::finish() { flushWritten(); }

void PlainCodeStore::flushWritten() {
  if (dirtyLow_ >= dirtyHigh_) return;
  CodeArena::flush(reinterpret_cast<void*>(dirtyLow_), reinterpret_cast<void*>(dirtyHigh_));
  // These values make the range empty, so the next store's min and max start afresh.
  dirtyLow_ = UINT32_MAX;
  dirtyHigh_ = 0;
}

void PlainCodeStore::storeInt(uint32_t at, uint32_t value) {
  *reinterpret_cast<uint32_t*>(at) = value;
  dirtyLow_ = std::min(dirtyLow_, at);
  dirtyHigh_ = std::max(dirtyHigh_, at + 4);
}

uint32_t PlainCodeStore::readInt(uint32_t at) const { return *reinterpret_cast<const uint32_t*>(at); }

bool resolveOperand(const KernelSymbols& symbols, const Operand& operand, uint32_t* address) {
  uint32_t base = 0;
  switch (operand.kind) {
    case OperandKind::Value:
      *address = operand.value;
      return true;
    case OperandKind::KernelEntry:
      if (operand.id >= static_cast<int>(KernelEntry::Count)) return false;
      base = symbols.entries[operand.id];
      break;
    case OperandKind::KernelVariable:
      if (operand.id >= static_cast<int>(KernelVariable::Count)) return false;
      base = symbols.variables[operand.id];
      break;
    case OperandKind::Symbol:
      if (symbols.lookupSymbol != nullptr) base = symbols.lookupSymbol(operand.name);
      break;
  }
  if (base == 0) return false;
  *address = base + operand.value;
  return true;
}

bool PlainCodeStore::storeLiteral(uint32_t at, const Literal& literal) {
  uint32_t word = 0;
  // An exception table literal is stored as 0 without being resolved. When resolving fails,
  // nothing is written.
  if (literal.kind != LiteralKind::ExceptionTable && !resolve(literal.operand, &word)) return false;
  storeInt(at, word);
  return true;
}

FarBranch PlainCodeStore::storeFarBranch(uint32_t at, uint32_t instruction, const Operand& target) {
  uint32_t address;
  // The word is written only once the target is known and in reach; the two failures stay distinct
  // so that the caller can tell them apart.
  if (!resolve(target, &address)) return FarBranch::Unresolved;
  if (!arm::branchReaches(at, address)) return FarBranch::OutOfRange;
  storeInt(at, arm::withBranchOffset(instruction, arm::branchOffsetField(at, address)));
  return FarBranch::Placed;
}

}  // namespace vylo
