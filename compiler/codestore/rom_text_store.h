// RomTextStore: the ROM builder's code store, written out as assembler text.
// Compiled code is kept as words at image addresses from `base`, written out as
// GNU assembler text. A word that names something is written by name, so one
// link resolves kernel entries, kernel variables, natives and ROM labels:
// literals as ".word symbol+offset", branches as "bl<cond> symbol" (the linker
// adds veneers for far ones, so no trampoline is needed), and code addresses
// inside the image relative to the image's own label. A Value that lies outside
// the image has no name here: the store refuses it (an address with no symbol
// is a build error); only Int literals may be plain numbers.
//
// For a readable listing, the code of each bytecode gets a local label
// "<method label>.bc<pc>" (the method label being the function label at the
// start of the method's block), which the assembler keeps as a symbol, so
// objdump shows it too; tools/disasm-method.sh prints one method that way.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "compiler/codestore/code_store.h"

namespace vylo {

class RomTextStore final : public CodeStore {
 public:
  static constexpr uint32_t kMaxImage = 64u << 20;

  // label names the image's first word; base is the address it stands at.
  RomTextStore(std::string label, uint32_t base);

  uint32_t allocate(const void* owner, uint32_t size, uint32_t minSize) override;
  uint32_t limit() const override { return limit_; }
  // The image starts on a page of its own (rom_builder.cpp) at a page-aligned base.
  bool keepsPageOffsets() const override { return (base_ & 0xfff) == 0; }
  void setUsage(const void* owner, uint32_t end) override;
  void finish() override {}

  void storeInt(uint32_t at, uint32_t value) override;
  uint32_t readInt(uint32_t at) const override;
  bool storeLiteral(uint32_t at, const Literal& literal) override;
  void storeBranch(uint32_t at, uint32_t instruction) override { storeInt(at, instruction); }
  FarBranch storeFarBranch(uint32_t at, uint32_t instruction, const Operand& target) override;
  // Code outside the image (a native function) is named, and reached by a
  // branch the linker places: no trampoline.
  uint32_t storeAddressOf(uint32_t runtime) const override { return inImage(runtime) ? runtime : 0; }
  void noteBytecode(uint32_t at, int pc) override;

  enum class LabelKind : uint8_t {
    Function,  // global, typed as code (a method's entry, say)
    Data,      // global, typed as data (a table the kernel reads)
    Local,     // seen only inside the text (an object other words refer to)
  };
  void defineLabel(uint32_t at, std::string name, LabelKind kind = LabelKind::Function);
  // Names code addresses outside the image (the ROM builder's tokens for
  // natives and the error trap) when code branches to them or loads them.
  using OutsideNamer = bool (*)(uint32_t address, Operand* out);
  void setOutsideNamer(OutsideNamer namer) { outsideNamer_ = namer; }
  // The image from its label to the last committed or written word.
  void write(std::ostream& out) const;

  // Call caches as the ROM builder leaves them: each goes to the kernel's
  // miss entry. Named by local labels until placed.
  std::optional<Operand> newCallCache(uint32_t vtableOffset) override;
  void placeCallCaches() override;

 private:
  struct Named {
    bool branch;         // "b"/"bl" with the word's condition, else ".word"
    std::string symbol;  // with "+offset" when there is one
  };
  bool inImage(uint32_t address) const { return address - base_ < kMaxImage; }
  bool nameOf(const Literal& literal, std::string* text) const;
  uint32_t& word(uint32_t at);

  // A code address outside the image as the operand naming it; false when none.
  bool nameOutside(const Operand& target, Operand* out) const;

  std::string label_;
  OutsideNamer outsideNamer_ = nullptr;
  uint32_t base_;
  uint32_t current_;
  uint32_t limit_ = 0;
  std::vector<uint32_t> words_;
  std::map<uint32_t, Named> named_;                     // by word index
  std::multimap<uint32_t, std::pair<std::string, LabelKind>> labels_;  // by word index
  const void* owner_ = nullptr;                        // of the block allocated last
  std::map<uint32_t, const void*> blockOwners_;        // by the word index a block starts at
  std::multimap<uint32_t, std::pair<const void*, int>> bytecodes_;  // owner and pc, by word index
  std::deque<std::string> cacheLabels_;                  // every cache's, kept for the operands naming them
  std::vector<std::pair<size_t, uint32_t>> pendingCaches_;  // label index and vtable offset
};

}  // namespace vylo
