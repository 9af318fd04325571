/*
 * Writes numbers, references and object headers into the image's text store and checks that every
 * object referred to exists. labelOf names a host object on first use, place defines that name at
 * an address, and finish reports names whose object was never placed. Failures are collected in
 * errors_ while writing goes on, so finish belongs after the last place.
 */
#include "compiler/romgen/rom_image.h"

#include <cstdio>

namespace vylo {

RomImage::RomImage(const RomClassMemory& statics)
    : store_(kLabel, RomCodeAddresses::kImageBase), statics_(statics) {
  store_.setOutsideNamer(&RomCodeAddresses::operandOf);
}

std::string RomImage::identifier(std::string text) {
  for (char& c : text) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!plain) c = '_';
  }
  return text;
}

uint32_t RomImage::reserve(uint32_t bytes) {
  uint32_t at = store_.allocate(nullptr, bytes, bytes);
  store_.setUsage(nullptr, at + bytes);
  return at;
}

void RomImage::half(uint32_t at, uint16_t value) {
  uint32_t aligned = at & ~3u;
  // The address must be even. Bit 1 picks the half: 0x01000006 changes the top 16 bits of the word
  // at 0x01000004 and keeps the rest.
  int shift = 8 * (at & 2);
  uint32_t w = store_.readInt(aligned) & ~(0xffffu << shift);
  store_.storeInt(aligned, w | static_cast<uint32_t>(value) << shift);
}

void RomImage::byte(uint32_t at, uint8_t value) {
  uint32_t aligned = at & ~3u;
  // Bytes count from the low end of the word, so an address ending in 3 gets shift 24, the top
  // byte.
  int shift = 8 * (at & 3);
  uint32_t w = store_.readInt(aligned) & ~(0xffu << shift);
  store_.storeInt(aligned, w | static_cast<uint32_t>(value) << shift);
}

const std::string& RomImage::labelOf(const void* host) {
  auto it = labels_.find(host);
  if (it != labels_.end()) return it->second;
  // Entries are never removed, so the map's size gives a fresh number: .Lrom0, then .Lrom1. The
  // stored string does not move when the map grows, which keeps the c_str() taken by objectOperand
  // valid.
  std::string name = ".Lrom" + std::to_string(labels_.size());
  return labels_.emplace(host, std::move(name)).first->second;
}

Operand RomImage::objectOperand(const void* host) { return Operand::symbol(labelOf(host).c_str()); }

void RomImage::literal(uint32_t at, LiteralKind kind, const Operand& operand, const char* what) {
  if (!store_.storeLiteral(at, {kind, operand})) fail(std::string("cannot express ") + what);
}

void RomImage::ref(uint32_t at, const void* host) {
  if (host == nullptr) word(at, 0);
  else literal(at, LiteralKind::Object, objectOperand(host), "an object reference");
}

void RomImage::place(const void* host, uint32_t at) {
  // The first placement stands; returning early keeps the label from being defined twice.
  if (!placed_.emplace(host, at).second) {
    fail("object placed twice");
    return;
  }
  store_.defineLabel(at, labelOf(host), RomTextStore::LabelKind::Local);
}

void RomImage::exportLabel(uint32_t at, const char* name) {
  store_.defineLabel(at, name, RomTextStore::LabelKind::Data);
}

void RomImage::code(uint32_t at, CodeAddress address) {
  Operand op;
  if (!RomCodeAddresses::operandOf(address, &op)) {
    char text[48];
    std::snprintf(text, sizeof text, "the code address 0x%08x", address);
    fail(text);
    return;
  }
  if (op.kind == OperandKind::Value && op.value == 0) word(at, 0);
  else literal(at, LiteralKind::CodeAddress, op, "a code address");
}

bool RomImage::staticOperand(const void* hostStatic, Operand* out) const {
  int64_t offset = statics_.staticAreaOffset(hostStatic);
  // A negative offset means the address is outside the area; the operand is then left untouched.
  if (offset < 0) return false;
  *out = Operand::variable(KernelVariable::StaticArea, static_cast<uint32_t>(offset));
  return true;
}

void RomImage::staticRef(uint32_t at, const void* hostStatic) {
  Operand op;
  if (!staticOperand(hostStatic, &op)) fail("a static field outside the static area");
  else literal(at, LiteralKind::DataRef, op, "a static address");
}

void RomImage::staticAreaWord(uint32_t at, uint32_t offset) {
  literal(at, LiteralKind::DataRef, Operand::variable(KernelVariable::StaticArea, offset), "a static address");
}

void RomImage::symbolWord(uint32_t at, const char* symbol, uint32_t offset) {
  literal(at, LiteralKind::DataRef, Operand::symbol(symbol, offset), symbol);
}

void RomImage::header(uint32_t at, const void* hostVTable, Lock lock) {
  if (hostVTable == nullptr) fail("a ROM object whose class has no vtable");
  ref(at + obj::kVTable, hostVTable);
  // The kernel's own shift-register generator, keeping 24 bits; a zero hash
  // is skipped, so hashing never writes into the image.
  uint32_t hash;
  do {
    // The state carries over between calls, so hashes depend on the order of headers. At the first
    // one, bits 13 and 22 of 0x2f6b1d35 are 0 and 1, a 1 is shifted in, and 0x5ed63a6b gives the
    // hash 0xd63a6b.
    hashState_ = hashState_ << 1 | (((hashState_ >> 13) ^ (hashState_ >> 22)) & 1);
    hash = hashState_ & 0xffffff;
  } while (hash == 0);
  word(at + obj::kHashAndFlags, hash << obj::kHashShift | obj::kPermanent);
  // Counting up first leaves entry 0 to the shared word: three own locks take entries 1 to 3, and
  // lockTableSize() is 4.
  word(at + obj::kLock, lock == Lock::Own ? lockTableWord(++ownLocks_) : kSharedRomLockWord);
}

const std::vector<std::string>& RomImage::finish() {
  for (const auto& [host, label] : labels_) {
    if (placed_.count(host) == 0) fail("a reference to an object not in the image (" + label + ")");
  }
  return errors_;
}

}  // namespace vylo
