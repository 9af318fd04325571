/*
 * Keeps the image as a growing vector of words indexed by (address - base) / 4, with side maps on
 * the same index for named words, labels, block owners and bytecode positions. Storing a literal
 * or far branch either writes a number or enters a symbol in named_, and write() walks the words
 * once, merging the maps into the text. A block is opened by allocate, filled, and committed by
 * setUsage, which alone moves the start of the next block. placeCallCaches takes these steps
 * itself for the caches newCallCache has queued.
 */
#include "compiler/codestore/rom_text_store.h"

#include <cstdio>
#include <set>

#include "compiler/arm/arm_encoding.h"

namespace vylo {

namespace {

std::string withOffset(const char* symbol, uint32_t offset) {
  if (offset == 0) return symbol;
  char text[16];
  std::snprintf(text, sizeof text, "+0x%x", offset);
  return symbol + std::string(text);
}

}  // namespace

RomTextStore::RomTextStore(std::string label, uint32_t base)
    : label_(std::move(label)), base_(base), current_(base) {}

// The sizes are ignored. Until setUsage moves current_, a further call returns the same address,
// and the entries of the abandoned block are replaced or erased.
uint32_t RomTextStore::allocate(const void* owner, uint32_t, uint32_t) {
  // One image: every block runs on to the image's end.
  limit_ = base_ + kMaxImage;
  uint32_t index = (current_ - base_) / 4;
  owner_ = owner;
  blockOwners_[index] = owner;
  bytecodes_.erase(bytecodes_.lower_bound(index), bytecodes_.end());  // from a block never committed
  return current_;
}

void RomTextStore::setUsage(const void*, uint32_t end) {
  // Rounds up to a whole word, so an end of 0x8016 makes the next block start at 0x8018.
  current_ = (end + 3) & ~3u;
  if (words_.size() < (current_ - base_) / 4) words_.resize((current_ - base_) / 4, 0);
}

// The reference holds only until words_ grows again, so it must be used at once.
uint32_t& RomTextStore::word(uint32_t at) {
  uint32_t index = (at - base_) / 4;
  if (index >= words_.size()) words_.resize(index + 1, 0);
  return words_[index];
}

void RomTextStore::storeInt(uint32_t at, uint32_t value) {
  word(at) = value;
  // A plain number replaces a name the word had before; otherwise write() would still print the
  // old symbol.
  named_.erase((at - base_) / 4);
}

uint32_t RomTextStore::readInt(uint32_t at) const {
  uint32_t index = (at - base_) / 4;
  return index < words_.size() ? words_[index] : 0;
}

bool RomTextStore::nameOf(const Literal& literal, std::string* text) const {
  const Operand& op = literal.operand;
  switch (op.kind) {
    case OperandKind::Value:
      // A number can be named only as a code address within the image, as the image label plus the
      // distance from base_.
      if (literal.kind != LiteralKind::CodeAddress || !inImage(op.value)) return false;
      *text = withOffset(label_.c_str(), op.value - base_);
      return true;
    case OperandKind::KernelEntry:
      if (op.id >= static_cast<int>(KernelEntry::Count)) return false;
      *text = withOffset(kernelEntryInfo(static_cast<KernelEntry>(op.id)).symbol, op.value);
      return true;
    case OperandKind::KernelVariable:
      if (op.id >= static_cast<int>(KernelVariable::Count)) return false;
      *text = withOffset(kernelVariableSymbol(static_cast<KernelVariable>(op.id)), op.value);
      return true;
    case OperandKind::Symbol:
      *text = withOffset(op.name, op.value);
      return true;
  }
  return false;
}

bool RomTextStore::nameOutside(const Operand& target, Operand* out) const {
  if (target.kind != OperandKind::Value || target.value == 0 || inImage(target.value) || outsideNamer_ == nullptr) {
    return false;
  }
  // The same Value coming back counts as no name: storeLiteral and storeFarBranch call themselves
  // with the answer and would not end.
  return outsideNamer_(target.value, out) && !(out->kind == OperandKind::Value && out->value == target.value);
}

bool RomTextStore::storeLiteral(uint32_t at, const Literal& literal) {
  Operand named;
  if (literal.kind == LiteralKind::CodeAddress && nameOutside(literal.operand, &named)) {
    return storeLiteral(at, {literal.kind, named});
  }
  if (literal.kind == LiteralKind::ExceptionTable) {
    storeInt(at, 0);  // filled in when the table is placed
    return true;
  }
  std::string symbol;
  if (nameOf(literal, &symbol)) {
    // The symbol text carries the whole value, offset included, so the word itself reads back as
    // 0.
    word(at) = 0;
    named_[(at - base_) / 4] = {false, symbol};
    return true;
  }
  // What has no name by now may be stored only as a plain integer; the caller learns of the rest
  // by false.
  if (literal.kind != LiteralKind::Int || literal.operand.kind != OperandKind::Value) return false;
  storeInt(at, literal.operand.value);
  return true;
}

FarBranch RomTextStore::storeFarBranch(uint32_t at, uint32_t instruction, const Operand& target) {
  Operand named;
  if (nameOutside(target, &named)) return storeFarBranch(at, instruction, named);
  if (target.kind == OperandKind::Value) {
    if (!inImage(target.value)) return FarBranch::Unresolved;
    // Both ends lie in the image, so the distance is final and needs no symbol.
    storeInt(at, arm::withBranchOffset(instruction, arm::branchOffsetField(at, target.value)));
    return FarBranch::Placed;
  }
  if (target.kind == OperandKind::KernelVariable) return FarBranch::Unresolved;
  std::string symbol;
  if (!nameOf({LiteralKind::CodeAddress, target}, &symbol)) return FarBranch::Unresolved;
  // The instruction is kept because write() takes the link bit and the condition from it; only the
  // target comes from the symbol.
  word(at) = instruction;
  named_[(at - base_) / 4] = {true, symbol};
  return FarBranch::Placed;
}

void RomTextStore::defineLabel(uint32_t at, std::string name, LabelKind kind) {
  labels_.emplace((at - base_) / 4, std::make_pair(std::move(name), kind));
}

void RomTextStore::noteBytecode(uint32_t at, int pc) {
  bytecodes_.emplace((at - base_) / 4, std::make_pair(owner_, pc));
}

void RomTextStore::write(std::ostream& out) const {
  // A method's bytecode labels are named after the function label at the
  // start of one of its blocks.
  std::map<const void*, std::string> methodLabels;
  // Labels come in address order and emplace keeps the first, so a method with several labelled
  // blocks is named after the lowest.
  for (const auto& [index, label] : labels_) {
    auto block = blockOwners_.find(index);
    if (label.second == LabelKind::Function && block != blockOwners_.end() && block->second != nullptr) {
      methodLabels.emplace(block->second, label.first);
    }
  }
  std::set<std::string> bytecodeLabels;
  out << "\t.p2align 2\n\t.global " << label_ << "\n" << label_ << ":\n";
  char line[32];
  for (uint32_t i = 0; i < words_.size(); i++) {
    for (auto [it, end] = labels_.equal_range(i); it != end; ++it) {
      const auto& [name, kind] = it->second;
      if (kind != LabelKind::Local) {
        out << "\t.global " << name << "\n\t.type " << name
            << (kind == LabelKind::Function ? ", %function\n" : ", %object\n");
      }
      out << name << ":\n";
    }
    for (auto [it, end] = bytecodes_.equal_range(i); it != end; ++it) {
      const auto& [owner, pc] = it->second;
      auto method = methodLabels.find(owner);
      std::string name = method == methodLabels.end() ? std::string() : method->second + ".bc" + std::to_string(pc);
      // A label may be defined only once in assembler text, so a pc noted again for the same
      // method, or one whose method has no label, becomes a remark instead.
      if (!name.empty() && bytecodeLabels.insert(name).second) {
        out << name << ":\n";
      } else {
        out << "\t@ bytecode " << pc << "\n";
      }
    }
    auto named = named_.find(i);
    if (named == named_.end()) {
      std::snprintf(line, sizeof line, "\t.word 0x%08x\n", words_[i]);
      out << line;
    } else if (named->second.branch) {
      out << (words_[i] & arm::kLink ? "\tbl" : "\tb") << arm::conditionSuffix(arm::conditionOf(words_[i]))
          << " " << named->second.symbol << "\n";
    } else {
      out << "\t.word " << named->second.symbol << "\n";
    }
  }
}

std::optional<Operand> RomTextStore::newCallCache(uint32_t vtableOffset) {
  pendingCaches_.emplace_back(cacheLabels_.size(), vtableOffset);
  // A deque leaves its strings in place when it grows at the end, so the character pointers handed
  // out in operands stay valid.
  cacheLabels_.push_back(".Lcall_cache" + std::to_string(cacheLabels_.size()));
  return Operand::symbol(cacheLabels_.back().c_str());
}

void RomTextStore::placeCallCaches() {
  if (pendingCaches_.empty()) return;
  uint32_t caches = static_cast<uint32_t>(pendingCaches_.size());
  uint32_t room = callcache::roomWords(static_cast<int>(caches));
  // The block holds the caches, one header word with the number of room words, then the room words
  // themselves.
  uint32_t bytes = 4 * (callcache::kCacheWords * caches + 1 + room);
  uint32_t at = allocate(nullptr, bytes, bytes);
  for (uint32_t i = 0; i < caches; i++) {
    uint32_t cache = at + 4 * callcache::kCacheWords * i;
    defineLabel(cache, cacheLabels_[pendingCaches_[i].first], LabelKind::Local);
    storeInt(cache, callcache::kLoadPcFromNextWord);
    storeLiteral(cache + 4 * callcache::kMissEntryWord,
                 {LiteralKind::CodeAddress, Operand::symbol(callcache::kMissEntrySymbol)});
    // The distance from this cache to the header word: of two caches, the first is two cache sizes
    // away and the second one.
    uint32_t roomDistance = 4 * callcache::kCacheWords * (caches - i);
    storeInt(cache + 4 * callcache::kInfoWord, callcache::info(pendingCaches_[i].second, roomDistance));
  }
  uint32_t header = at + 4 * callcache::kCacheWords * caches;
  storeInt(header, room);
  for (uint32_t i = 1; i <= room; i++) storeInt(header + 4 * i, 0);
  setUsage(nullptr, at + bytes);
  pendingCaches_.clear();
}

}  // namespace vylo
