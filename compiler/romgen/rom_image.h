// RomImage: the ROM image as it is written, words at image addresses.
// The words sit in one RomTextStore, region after region. Host objects
// (descriptors, Strings, arrays, vtables the loader made in plain memory) are
// referred to by label before or after they are placed, so code compiled before
// the objects are laid out can name them, and every reference becomes a symbol
// expression the linker resolves. A reference to an object never placed, or a
// code address with no symbol, is a build error.
//
// Every ROM object gets flags 3 and a non-zero identity hash; class
// descriptors and Strings get lock-table entries of their own (2*i+1 from
// entry 1), every other object the shared entry 0 (lock word 1).
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "classes/class_space.h"
#include "compiler/codestore/rom_text_store.h"
#include "compiler/romgen/rom_code_addresses.h"

namespace vylo {

class RomImage {
 public:
  static constexpr const char* kLabel = "vylo_rom";
  static constexpr const char* kCodeEndLabel = "vylo_rom_code_end";  // the methods' code ends there

  explicit RomImage(const RomClassMemory& statics);

  // Text made fit for a symbol or C++ name: every character but letters and
  // digits becomes '_'.
  static std::string identifier(std::string text);

  RomTextStore& store() { return store_; }
  // A zeroed, word-aligned block of bytes at the image's end; its address.
  uint32_t reserve(uint32_t bytes);
  uint32_t end() { return store_.allocate(nullptr, 0, 0); }

  void word(uint32_t at, uint32_t value) { store_.storeInt(at, value); }
  void half(uint32_t at, uint16_t value);
  void byte(uint32_t at, uint8_t value);

  // ---- naming host objects
  // The operand of a host object's image address (code literals use it too).
  Operand objectOperand(const void* host);
  void ref(uint32_t at, const void* host);  // 0 for null
  void place(const void* host, uint32_t at);
  bool isPlaced(const void* host) const { return placed_.count(host) != 0; }
  // A global label the kernel or a test finds the region by.
  void exportLabel(uint32_t at, const char* name);

  // ---- other address words
  void code(uint32_t at, CodeAddress address);         // via RomCodeAddresses
  void staticRef(uint32_t at, const void* hostStatic);  // vylo_static_area + offset
  // The operand of a static field's word (code literals); false outside the area.
  bool staticOperand(const void* hostStatic, Operand* out) const;
  void staticAreaWord(uint32_t at, uint32_t offset);
  void symbolWord(uint32_t at, const char* symbol, uint32_t offset = 0);

  // ---- ROM object headers
  enum class Lock { Own, Shared };
  void header(uint32_t at, const void* hostVTable, Lock lock);
  uint32_t lockTableSize() const { return 1 + ownLocks_; }

  // ---- errors
  void fail(const std::string& message) { errors_.push_back(message); }
  // Adds an error for every referenced object never placed; the list.
  const std::vector<std::string>& finish();

  void write(std::ostream& out) const { store_.write(out); }

 private:
  const std::string& labelOf(const void* host);
  void literal(uint32_t at, LiteralKind kind, const Operand& operand, const char* what);

  RomTextStore store_;
  const RomClassMemory& statics_;
  std::unordered_map<const void*, std::string> labels_;
  std::unordered_map<const void*, uint32_t> placed_;
  std::vector<std::string> errors_;
  uint32_t ownLocks_ = 0;
  uint32_t hashState_ = 0x2f6b1d35;
};

}  // namespace vylo
