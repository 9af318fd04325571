#include "compiler/codestore/code_image_store.h"

#include <cstring>

#include "compiler/arm/arm_encoding.h"
#include "compiler/codestore/relocation_chains.h"

namespace vylo {

CodeImageStore::CodeImageStore() : PagedCodeStore(kWindowPages), window_(kWindowPages * vspace::kPageSize, 0) {
  for (uint32_t k = 0; k < kWindowPages; k++) addPage(window_.data() + k * vspace::kPageSize);
  openStart_ = vspace::kPageBase;
}

uint32_t& CodeImageStore::slot(std::vector<uint32_t>& table, uint32_t index) {
  if (index >= table.size()) table.resize((index / 32 + 1) * 32, 0);
  return table[index];
}

uint32_t& CodeImageStore::keyed(std::vector<uint32_t>& keys, std::vector<uint32_t>& chains, uint32_t key) {
  for (size_t i = 0; i < keys.size(); i++) {
    if (keys[i] == key) return chains[i];
  }
  keys.push_back(key);
  chains.push_back(0);
  return chains.back();
}

uint32_t CodeImageStore::absoluteChain(uint32_t target) const {
  for (size_t i = 0; i < absoluteBases_.size(); i++) {
    if (absoluteBases_[i] == (target & ~0x1ffu)) return absoluteChains_[i];
  }
  return 0;
}

uint32_t CodeImageStore::regionChain(uint32_t value) const {
  for (size_t i = 0; i < regionKeys_.size(); i++) {
    if (regionKeys_[i] == (value & 0xffff8000u)) return regionChains_[i];
  }
  return 0;
}

uint32_t* CodeImageStore::wordAt(uint32_t at) const {
  if (!inPages(at) || (at & 3) != 0) return nullptr;
  return reinterpret_cast<uint32_t*>(pages_[pageIndex(at)] + (at & (vspace::kPageSize - 1)));
}

void CodeImageStore::storeInt(uint32_t at, uint32_t value) {
  uint32_t* word = wordAt(at);
  if (word == nullptr) return fail("store outside the code window");
  *word = value;
}

uint32_t CodeImageStore::readInt(uint32_t at) const {
  uint32_t* word = wordAt(at);
  return word != nullptr ? *word : 0;
}

void CodeImageStore::discardOpenRange() {
  openEnd_ = 0;
  for (auto* table : {&codeChains_, &idChains_, &absoluteChains_, &regionChains_}) {
    for (uint32_t& head : *table) {
      if (head != 0) head = reloc::dropRecordsFrom(*this, head, openStart_);
    }
  }
}

bool CodeImageStore::flushWindow() {
  if (resolver_) resolver_((basePage_ + kFlushPages) << vspace::kPageShift);
  std::string error;
  if (!flushPages(kFlushPages, &error)) {
    fail(error);
    return false;
  }
  for (uint32_t k = 0; k < kFlushPages; k++) {
    uint32_t index = (ringOffset_ + k) & (kWindowPages - 1);
    std::memset(pages_[index], 0, vspace::kPageSize);
    pageUsage_[index] = 0;
  }
  basePage_ += kFlushPages;
  ringOffset_ = (ringOffset_ + kFlushPages) & (kWindowPages - 1);
  return true;
}

uint32_t CodeImageStore::allocate(const void*, uint32_t size, uint32_t minSize) {
  if (openEnd_ != 0) discardOpenRange();
  for (;;) {
    if ((openStart_ >> vspace::kPageShift) >= basePage_ + kWindowPages && !flushWindow()) return 0;
    uint32_t offset = openStart_ & (vspace::kPageSize - 1);
    if (offset + size <= vspace::kPageSize) {
      openEnd_ = openStart_ + size;
      return openStart_;
    }
    if (vspace::kPageSize - offset >= minSize) {
      openEnd_ = openStart_ - offset + vspace::kPageSize;
      return openStart_;
    }
    if (minSize > vspace::kPageSize) return 0;
    openStart_ = openStart_ - offset + vspace::kPageSize;
  }
}

uint32_t CodeImageStore::allocateExact(const void* owner, uint32_t size) {
  if (size > vspace::kPageSize) return 0;
  uint32_t start = allocate(owner, size, size);
  if (start != 0) setUsage(owner, openEnd_);
  return start;
}

void CodeImageStore::setUsage(const void*, uint32_t end) {
  if (openEnd_ == 0) return;  // no range open
  pageUsage_[pageIndex(openStart_)] = end - (openStart_ & ~(vspace::kPageSize - 1));
  openStart_ = (end + 3) & ~3u;
  openEnd_ = 0;
}

void CodeImageStore::addCodeRelocation(uint32_t at, uint32_t target, uint32_t bits) {
  uint32_t& head = slot(codeChains_, (target - vspace::kPageBase) >> 9);
  head = reloc::pushRecord(*this, head, at, (target & 0x1ff) | bits);
}

void CodeImageStore::addAbsoluteRelocation(uint32_t at, uint32_t target, uint32_t bits) {
  uint32_t base = target & ~0x1ffu;
  uint32_t& head = keyed(absoluteBases_, absoluteChains_, base);
  head = reloc::pushRecord(*this, head, at, (target - base) | bits);
}

void CodeImageStore::addRegionRelocation(uint32_t at, uint32_t value) {
  uint32_t& head = keyed(regionKeys_, regionChains_, value & 0xffff8000u);
  head = reloc::pushRecord(*this, head, at, value & 0x7fff);
}

uint32_t CodeImageStore::referenceId(uint32_t at, uint32_t id) {
  if (id == 0) id = newId();
  uint32_t& head = slot(idChains_, id >> 9);
  head = reloc::pushRecord(*this, head, at, id & 0x1ff);
  return id;
}

uint32_t CodeImageStore::branchToId(uint32_t at, uint32_t instruction, uint32_t id) {
  if (id == 0) id = newId();
  uint32_t& head = slot(idChains_, id >> 9);
  head = reloc::pushRecord(*this, head, at, (id & 0x1ff) | reloc::kBranch | branchKind(instruction) << 10);
  return id;
}

void CodeImageStore::storeBranch(uint32_t at, uint32_t instruction) {
  addCodeRelocation(at, arm::branchTarget(at, instruction), reloc::kBranch | branchKind(instruction) << 10);
}

bool CodeImageStore::absoluteOf(const Operand& operand, uint32_t* address) const {
  if (operand.kind == OperandKind::Value || symbols_ == nullptr) return false;
  if (operand.kind == OperandKind::KernelVariable && operand.id == static_cast<uint16_t>(KernelVariable::StaticArea)) {
    return false;  // a region of the static area, not an absolute address
  }
  return resolveOperand(*symbols_, operand, address) && *address != 0;
}

bool CodeImageStore::storeLiteral(uint32_t at, const Literal& literal) {
  const Operand& op = literal.operand;
  uint32_t absolute = 0;
  switch (literal.kind) {
    case LiteralKind::ExceptionTable:
      storeInt(at, 0);
      return true;
    case LiteralKind::Int:
      if (op.kind != OperandKind::Value) return false;
      storeInt(at, op.value);
      return true;
    case LiteralKind::CodeAddress:
      if (absoluteOf(op, &absolute)) {
        addAbsoluteRelocation(at, absolute, 0);
        return true;
      }
      if (op.kind != OperandKind::Value || op.value == 0 || vspace::isArea(op.value)) return false;
      if (op.value < vspace::kPageBase) {
        // ROM code: image stores place no large blocks below the pages.
        addAbsoluteRelocation(at, op.value, 0);
      } else {
        addCodeRelocation(at, op.value, 0);
      }
      return true;
    case LiteralKind::DataRef:
      if (op.kind == OperandKind::KernelVariable && op.id == static_cast<uint16_t>(KernelVariable::StaticArea)) {
        if (op.value >= vspace::kAreaLimit) return false;
        addRegionRelocation(at, vspace::kStaticArea + op.value);
        return true;
      }
      if (absoluteOf(op, &absolute)) {
        addAbsoluteRelocation(at, absolute, 0);
        return true;
      }
      if (op.kind != OperandKind::Value || !vspace::isArea(op.value)) return false;
      addRegionRelocation(at, op.value);
      return true;
    case LiteralKind::Object:
      // Objects are named by image ids (referenceId); a raw one cannot be saved.
      return false;
  }
  return false;
}

FarBranch CodeImageStore::storeFarBranch(uint32_t at, uint32_t instruction, const Operand& target) {
  // Targets outside the image are the same in every process of this build.
  uint32_t address = target.kind == OperandKind::Value ? target.value : 0;
  if (address == 0 && !absoluteOf(target, &address)) return FarBranch::Unresolved;
  addAbsoluteRelocation(at, address, reloc::kBranch | branchKind(instruction) << 10);
  return FarBranch::Placed;
}

uint32_t CodeImageStore::splitByPage(uint32_t head, uint32_t n) {
  std::vector<uint32_t> first(n, 0), last(n, 0);
  uint32_t rest = 0;
  for (uint32_t at = head; at != 0;) {
    uint32_t word = readInt(at);
    uint32_t following = reloc::next(at, word);
    uint32_t k = (at >> vspace::kPageShift) - basePage_;
    if (k < n) {
      if (first[k] == 0) last[k] = at;
      first[k] = reloc::pushRecord(*this, first[k], at, word & reloc::kLowBits);
    } else {
      rest = reloc::pushRecord(*this, rest, at, word & reloc::kLowBits);
    }
    at = following;
  }
  sortedHead_ = 0;
  uint32_t tail = 0;
  for (uint32_t k = 0; k < n; k++) {
    if (first[k] == 0) continue;
    if (tail == 0) {
      sortedHead_ = first[k];
    } else {
      storeInt(tail, reloc::record(first[k], tail, readInt(tail) & reloc::kLowBits));
    }
    tail = last[k];
  }
  return rest;
}

namespace {

void putWord(std::vector<uint8_t>* out, uint32_t word) {
  for (int shift = 24; shift >= 0; shift -= 8) out->push_back(static_cast<uint8_t>(word >> shift));
}

}  // namespace

void CodeImageStore::takeWindowSections(uint32_t n, std::vector<uint8_t>* block) {
  struct Section {
    std::vector<uint32_t>* chains;
    const std::vector<uint32_t>* keys;  // null: the index is the key
  } sections[] = {{&codeChains_, nullptr}, {&idChains_, nullptr}, {&absoluteChains_, &absoluteBases_},
                  {&regionChains_, &regionKeys_}};
  for (const Section& section : sections) {
    size_t countAt = block->size();
    putWord(block, 0);
    uint32_t count = 0;
    for (size_t i = 0; i < section.chains->size(); i++) {
      uint32_t& head = (*section.chains)[i];
      if (head == 0) continue;
      head = splitByPage(head, n);
      if (sortedHead_ == 0) continue;
      putWord(block, section.keys != nullptr ? (*section.keys)[i] : static_cast<uint32_t>(i));
      putWord(block, sortedHead_);
      count++;
    }
    for (int k = 0; k < 4; k++) (*block)[countAt + k] = static_cast<uint8_t>(count >> (24 - 8 * k));
  }
}

}  // namespace vylo
