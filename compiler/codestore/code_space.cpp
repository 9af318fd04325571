#include "compiler/codestore/code_space.h"

#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "compiler/arm/arm_encoding.h"
#include "compiler/codestore/code_arena.h"

namespace vylo {

namespace {

void abortWith(const char* message) {
  std::fprintf(stderr, "%s\n", message);
  std::abort();
}

CodeSpace::FatalHandler fatalHandler = abortWith;

}  // namespace

void CodeSpace::setFatalHandler(FatalHandler handler) { fatalHandler = handler != nullptr ? handler : abortWith; }

CodeSpace::CodeSpace(const KernelSymbols& symbols)
    : PagedCodeStore(kInitialPages), symbols_(symbols), pageCache_(std::make_shared<CodePageCache>()) {}

uint32_t CodeSpace::allocate(const void*, uint32_t size, uint32_t minSize) {
  openEnd_ = 0;
  largeOpen_ = false;
  uint32_t need = size < minSize ? size : minSize;
  if (need > vspace::kPageSize) {
    // Large blocks are placed downward, each below the previous one.
    if (size > vspace::kPageBase / 2 - largeTotal_) {
      refused_ = true;
      return 0;
    }
    uint8_t* block = pageCache_->allocateBlock(size);
    if (block == nullptr) {
      refused_ = true;
      return 0;
    }
    large_.push_back({block, size});
    largeTotal_ += size;
    openStart_ = vspace::kPageBase - largeTotal_;
    openEnd_ = openStart_ + size;
    largeOpen_ = true;
    return openStart_;
  }
  uint32_t best = UINT32_MAX, bestFree = 0, granted = 0;
  for (uint32_t k = 0; k < pagesUsed_; k++) {
    uint32_t free = vspace::kPageSize - ((pageUsage_[k] + 3) & ~3u);
    if (free >= size) {
      best = k;
      granted = size;
      break;
    }
    if (free >= need && free > bestFree) {
      best = k;
      bestFree = free;
      granted = free;
    }
  }
  if (best == UINT32_MAX) {
    uint8_t* page = nullptr;
    if (!pageCache_->allocatePages(1, &page, vspace::kPageSize)) {
      refused_ = true;
      return 0;
    }
    best = pagesUsed_;
    addPage(page);
    granted = size < vspace::kPageSize ? size : vspace::kPageSize;
  }
  uint32_t start = vspace::kPageBase + best * vspace::kPageSize + ((pageUsage_[best] + 3) & ~3u);
  openStart_ = start;
  openEnd_ = start + granted;
  return start;
}

void CodeSpace::setUsage(const void*, uint32_t end) {
  if (largeOpen_) {
    // A large block is its own; nothing else is ever placed in it.
    largeOpen_ = false;
    openStart_ = openEnd_ = 0;
    return;
  }
  if (openEnd_ == 0) return;  // no range open
  uint32_t index = pageIndex(openStart_);
  uint32_t used = end - (openStart_ & ~(vspace::kPageSize - 1));
  if (pageUsage_[index] > used) {
    std::string message = "code block usage must never decrease.\n - before: " + std::to_string(pageUsage_[index]) +
                          "\n - after: " + std::to_string(used);
    fatalHandler(message.c_str());
    return;
  }
  pageUsage_[index] = used;
  openStart_ = openEnd_ = 0;
}

uint8_t* CodeSpace::realAddress(VirtualAddress address) const {
  uint32_t a = address.value;
  if (a >= vspace::kPageBase) {
    if (vspace::isArea(a)) {
      uint32_t offset = a & (vspace::kAreaLimit - 1);
      switch (vspace::areaOf(a)) {
        case 0: return refsArea_ != nullptr && offset < refsSize_ ? refsArea_ + offset : nullptr;
        case 1: return dataArea_ != nullptr && offset < dataSize_ ? dataArea_ + offset : nullptr;
        case 3: return statesArea_ != nullptr && offset < statesSize_ ? statesArea_ + offset : nullptr;
        default: return nullptr;
      }
    }
    return inPages(a) ? pages_[pageIndex(a)] + (a & (vspace::kPageSize - 1)) : nullptr;
  }
  uint32_t top = vspace::kPageBase;
  for (const Large& block : large_) {
    top -= block.size;
    if (a >= top) return block.address + (a - top);
  }
  return nullptr;
}

uint32_t CodeSpace::storeAddressOf(uint32_t runtime) const {
  // Found through the buffers themselves: a real address is never judged
  // by its range.
  auto* p = reinterpret_cast<const uint8_t*>(runtime);
  for (uint32_t k = 0; k < pagesUsed_; k++) {
    uint32_t page = vspace::kPageBase + k * vspace::kPageSize;
    const uint8_t* buffer = pages_[pageIndex(page)];
    if (p >= buffer && p < buffer + vspace::kPageSize) return page + static_cast<uint32_t>(p - buffer);
  }
  uint32_t top = vspace::kPageBase;
  for (const Large& block : large_) {
    top -= block.size;
    if (p >= block.address && p < block.address + block.size) return top + static_cast<uint32_t>(p - block.address);
  }
  return 0;
}

uint32_t* CodeSpace::wordAt(uint32_t at) const {
  uint8_t* real = realAddress({at});
  return real != nullptr && (at & 3) == 0 ? reinterpret_cast<uint32_t*>(real) : nullptr;
}

void CodeSpace::storeInt(uint32_t at, uint32_t value) {
  uint32_t* word = wordAt(at);
  if (word == nullptr) return fail("store outside the code pages");
  *word = value;
  if (recording_) forget(at);
}

bool CodeSpace::isOwnCode(uint32_t value) const {
  return value >= vspace::kPageBase - largeTotal_ && value < vspace::kPageBase + pagesUsed_ * vspace::kPageSize;
}

void CodeSpace::forget(uint32_t at) {
  if (at < vspace::kPageBase) return;
  uint32_t index = (at - vspace::kPageBase) >> 2;
  if ((index >> 5) < marks_.size()) marks_[index >> 5] &= ~(1u << (index & 31));
}

void CodeSpace::record(uint32_t at, uint32_t target, Fixup::Kind kind, uint32_t branchKind) {
  if (at < vspace::kPageBase) {
    // Large blocks lie outside the pages an image holds.
    if (unsavable_ == nullptr) unsavable_ = "code in a block larger than a page";
    return;
  }
  uint32_t index = (at - vspace::kPageBase) >> 2;
  if ((index >> 5) >= marks_.size()) marks_.resize((index >> 5) + 256, 0);
  marks_[index >> 5] |= 1u << (index & 31);
  fixups_.push_back({at, target, kind, static_cast<uint8_t>(branchKind)});
}

std::vector<CodeSpace::Fixup> CodeSpace::fixups(const char** why) const {
  std::vector<Fixup> out;
  *why = unsavable_;
  if (unsavable_ != nullptr) return out;
  if (!large_.empty()) {
    *why = "code in a block larger than a page";
    return out;
  }
  // The newest fixup of a word is the one that stands.
  std::vector<uint32_t> seen(marks_.size(), 0);
  for (auto f = fixups_.rbegin(); f != fixups_.rend(); ++f) {
    uint32_t index = (f->at - vspace::kPageBase) >> 2;
    uint32_t bit = 1u << (index & 31);
    if (!(marks_[index >> 5] & bit) || (seen[index >> 5] & bit)) continue;
    seen[index >> 5] |= bit;
    out.push_back(*f);
  }
  std::sort(out.begin(), out.end(), [](const Fixup& a, const Fixup& b) { return a.at < b.at; });
  return out;
}

uint32_t CodeSpace::readInt(uint32_t at) const {
  uint32_t* word = wordAt(at);
  return word != nullptr ? *word : 0;
}

uint32_t CodeSpace::realValue(uint32_t value) const {
  // Offsets into the VM's static area stay as they are: the translator adds
  // the area's address itself.
  if (vspace::isArea(value) && vspace::areaOf(value) == 2) return value;
  bool code = value >= vspace::kPageBase - largeTotal_ && value < vspace::kPageBase + pagesUsed_ * vspace::kPageSize;
  if (!code && !vspace::isArea(value)) return value;
  return reinterpret_cast<uint32_t>(realAddress({value}));
}

uint32_t CodeSpace::dataValue(uint32_t value) const {
  // A data reference never names code: only the static areas this space
  // was given are its own, every other value is a real address already.
  if (!vspace::isArea(value) || vspace::areaOf(value) == 2) return value;
  uint8_t* real = realAddress({value});
  return real != nullptr ? reinterpret_cast<uint32_t>(real) : value;
}

bool CodeSpace::storeLiteral(uint32_t at, const Literal& literal) {
  if (literal.kind == LiteralKind::ExceptionTable) {
    storeInt(at, 0);
    return true;
  }
  uint32_t value = 0;
  if (!resolveOperand(symbols_, literal.operand, &value)) return false;
  if (literal.operand.kind == OperandKind::Value && literal.kind == LiteralKind::CodeAddress) value = realValue(value);
  if (literal.operand.kind == OperandKind::Value && literal.kind == LiteralKind::DataRef) value = dataValue(value);
  storeInt(at, value);
  if (recording_ && value != 0 && literal.kind != LiteralKind::Int) {
    const Operand& op = literal.operand;
    if (literal.kind == LiteralKind::CodeAddress && op.kind == OperandKind::Value && isOwnCode(op.value)) {
      record(at, op.value, Fixup::CodeWord);
    } else {
      Fixup::Kind kind = literal.kind == LiteralKind::Object    ? Fixup::Object
                         : literal.kind == LiteralKind::DataRef ? Fixup::Data
                                                                : Fixup::Code;
      record(at, value, kind);
    }
  }
  return true;
}

void CodeSpace::storeBranch(uint32_t at, uint32_t instruction) {
  uint8_t* realAt = realAddress({at});
  uint8_t* realTarget = realAddress({arm::branchTarget(at, instruction)});
  uint32_t word;
  if (realAt == nullptr || realTarget == nullptr) return fail("branch outside the code pages");
  if (!encodeBranch(reinterpret_cast<uint32_t>(realAt), reinterpret_cast<uint32_t>(realTarget),
                    branchKind(instruction), &word)) {
    return fail(kBranchTooFar);
  }
  storeInt(at, word);
  if (recording_) record(at, arm::branchTarget(at, instruction), Fixup::CodeBranch, branchKind(instruction));
}

FarBranch CodeSpace::storeFarBranch(uint32_t at, uint32_t instruction, const Operand& target) {
  uint32_t address;
  if (!resolveOperand(symbols_, target, &address)) return FarBranch::Unresolved;
  if (target.kind == OperandKind::Value) address = realValue(address);
  uint8_t* realAt = realAddress({at});
  uint32_t word;
  if (realAt == nullptr || address == 0) return FarBranch::Unresolved;
  if (!encodeBranch(reinterpret_cast<uint32_t>(realAt), address, branchKind(instruction), &word)) {
    return FarBranch::OutOfRange;
  }
  storeInt(at, word);
  if (recording_) {
    bool own = target.kind == OperandKind::Value && isOwnCode(target.value);
    record(at, own ? target.value : address, own ? Fixup::CodeBranch : Fixup::FarBranch, branchKind(instruction));
  }
  return FarBranch::Placed;
}

uint32_t CodeSpace::referenceId(uint32_t at, uint32_t id) {
  if (recording_ && unsavable_ == nullptr) unsavable_ = "a word naming an image id";
  if (id == 0) id = newId();
  if (pendingChains_.size() <= id) pendingChains_.resize((id / 32 + 1) * 32, 0);
  storeInt(at, pendingChains_[id]);
  pendingChains_[id] = at;
  return id;
}

void CodeSpace::setAreas(uint8_t* refs, uint8_t* data, uint8_t* states) {
  refsArea_ = refs;
  dataArea_ = data;
  statesArea_ = states;
}

void CodeSpace::resolvePending() {
  for (uint32_t id = 1; id < pendingChains_.size(); id++) {
    uint32_t bound = addressOfId(id);
    // An id never bound leaves its words 0.
    uint32_t value = bound == 0 ? 0 : realValue(bound);
    for (uint32_t at = pendingChains_[id]; at != 0;) {
      uint32_t previous = readInt(at);
      storeInt(at, value);
      at = previous;
    }
    pendingChains_[id] = 0;
  }
}

void CodeSpace::finish() {
  resolvePending();
  for (uint32_t k = 0; k < pagesUsed_; k++) {
    uint8_t* page = pages_[pageIndex(vspace::kPageBase + k * vspace::kPageSize)];
    CodeArena::flush(page, page + vspace::kPageSize);
  }
  for (const Large& block : large_) CodeArena::flush(block.address, block.address + block.size);
}

}  // namespace vylo
