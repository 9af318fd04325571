// CodeStore: the interface every store of compiled code implements (device, ROM).
// It says where every word the compiler produces goes, and how the words that
// hold addresses are expressed there. The emitter and the translator call only
// these operations and never look at memory directly.
//
// Addresses are the store's own 32-bit code addresses: real addresses in the
// device store, offsets into the image in the ROM text writer (and virtual
// page addresses in the paged stores built later). Branch ranges are judged
// on them.
//
// Stores built here: PlainCodeStore (code in the RWX code arena at real
// addresses) and RomTextStore (GNU assembler text for the ROM image).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "compiler/codestore/code_operand.h"

namespace vylo {

// Why a store could not place a far branch itself.
enum class FarBranch : uint8_t {
  Placed,      // written, directly or as a symbol the linker resolves
  OutOfRange,  // the target lies beyond +-32 MB: go through a trampoline
  Unresolved,  // the store knows no address for the operand
};

class CodeStore {
 public:
  virtual ~CodeStore() = default;

  // ---- code blocks
  // Opens a block of size bytes for owner (a method or class), or of at least
  // minSize when size does not fit; its end is limit(). 0 when refused.
  virtual uint32_t allocate(const void* owner, uint32_t size, uint32_t minSize) = 0;
  virtual uint32_t limit() const = 0;
  // Commits the open block up to end (rounded up to 4).
  virtual void setUsage(const void* owner, uint32_t end) = 0;
  // Ends the compile run: everything written becomes runnable.
  virtual void finish() = 0;

  // ---- words
  virtual void storeInt(uint32_t at, uint32_t value) = 0;
  virtual uint32_t readInt(uint32_t at) const = 0;
  // A literal-pool word, written by its kind. False when the operand cannot
  // be resolved by this store.
  virtual bool storeLiteral(uint32_t at, const Literal& literal) = 0;
  // A bound B/BL to a code address of this store; the offset is in the word.
  virtual void storeBranch(uint32_t at, uint32_t instruction) = 0;
  // A B/BL (offset field 0) to a named target: a kernel entry, a native, a
  // ROM label, or a Value that is an address outside this store.
  virtual FarBranch storeFarBranch(uint32_t at, uint32_t instruction, const Operand& target) = 0;
  // The code of bytecode pc of the method being compiled starts at `at`: a
  // listing aid for stores that write text; the others ignore it.
  virtual void noteBytecode(uint32_t /*at*/, int /*pc*/) {}

  // ---- call caches (vm/kernel_entries.h, callcache)
  // A call cache for a virtual call through the vtable word at vtableOffset:
  // the target of the BL that enters it; nothing when the store keeps none.
  virtual std::optional<Operand> newCallCache(uint32_t /*vtableOffset*/) { return std::nullopt; }
  // Places the caches asked for since the last time, and their room, here
  // (after the method that asked).
  virtual void placeCallCaches() {}

  // ---- image ids: objects and code addresses not placed yet
  uint32_t newId();
  void defineId(uint32_t id, uint32_t address);
  uint32_t addressOfId(uint32_t id) const;  // 0 while unbound
  uint32_t idCount() const { return static_cast<uint32_t>(idTable_.size() - 1); }  // the highest id
  virtual bool isImageStore() const { return false; }
  // Whether a code address here lies at the same offset in a 4 KB page as
  // the address the code runs at.
  virtual bool keepsPageOffsets() const { return false; }

  // ---- addresses the running system sees
  // What the kernel and the class structures hold for a code address of
  // this store (method entries, initialisers, code pieces): the address
  // itself in stores that write real addresses.
  virtual uint32_t runtimeAddress(uint32_t at) const { return at; }
  // The store's own address of a runtime address it handed out earlier, or
  // 0 when that address lies outside this store.
  virtual uint32_t storeAddressOf(uint32_t runtime) const { return runtime; }

 private:
  std::vector<uint32_t> idTable_{0};  // index 0 is never an id
};

}  // namespace vylo
