// ClassSpace: where the class loader puts what it makes, and which names it uses.
// The same parser, linker and preparation serve two masters: the running VM
// (classes of a suite, heap memory, run-time symbol ids) and the ROM builder
// (the whole class library, plain memory laid out later into the image, ROM
// symbol ids). A ClassSpace bundles the differences; one is current while the
// loader runs.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "classes/rom_symbol_builder.h"
#include "classes/symbol_table.h"
#include "layout/object_layout.h"

namespace vylo {

// Memory for what compiled code or Java reads: descriptors, names, String
// constants, vtables and statics. Everything is zeroed, word aligned, never
// moves and is never freed; null means memory is exhausted.
class ClassMemory {
 public:
  virtual ~ClassMemory() = default;
  virtual void* allocatePermanent(size_t bytes) = 0;
  // A class descriptor (a java.lang.Class object where the heap holds it).
  virtual ClassDescriptor* allocateClass() {
    return static_cast<ClassDescriptor*>(allocatePermanent(sizeof(ClassDescriptor)));
  }
  // The interned, pinned java.lang.String of a modified UTF-8 text.
  virtual ObjectHeader* internString(std::string_view modifiedUtf8) = 0;
  // A class's static areas: primitive data, then its reference words (the
  // collectors find these through the reference-statics range).
  virtual uint8_t* allocateStaticData(ClassDescriptor* cls, size_t bytes) = 0;
  virtual ObjectHeader** allocateStaticRefs(ClassDescriptor* cls, int count) = 0;
  // The block of a class's reference map, ancestor words, vtable and
  // interface tables.
  virtual uint8_t* allocateTables(ClassDescriptor* cls, size_t bytes) = 0;
};

// ClassMemory on the C++ heap, for the ROM builder and tests. Objects carry
// no vtable: the image writer or the heap gives them their classes.
class PlainClassMemory : public ClassMemory {
 public:
  void* allocatePermanent(size_t bytes) override;
  ObjectHeader* internString(std::string_view modifiedUtf8) override;
  uint8_t* allocateStaticData(ClassDescriptor* cls, size_t bytes) override;
  ObjectHeader** allocateStaticRefs(ClassDescriptor* cls, int count) override;
  uint8_t* allocateTables(ClassDescriptor* cls, size_t bytes) override;
  size_t bytesAllocated() const { return bytes_; }
  // Every String interned so far, by its modified UTF-8 text.
  const std::unordered_map<std::string, ObjectHeader*>& strings() const { return strings_; }

 private:
  std::vector<std::unique_ptr<uint32_t[]>> blocks_;
  std::unordered_map<std::string, ObjectHeader*> strings_;
  size_t bytes_ = 0;
};

// Plain memory for the ROM builder, whose statics come from one static area
// laid out references first: the collectors' reference-statics range is its
// start. Each region has a fixed capacity (its addresses never move).
class RomClassMemory : public PlainClassMemory {
 public:
  explicit RomClassMemory(size_t regionBytes) : refs_(regionBytes / 4), data_(regionBytes / 4) {}
  uint8_t* allocateStaticData(ClassDescriptor* cls, size_t bytes) override;
  ObjectHeader** allocateStaticRefs(ClassDescriptor* cls, int count) override;
  // The reference statics are [0, referenceBytes()) of the area.
  size_t referenceBytes() const { return 4 * refsUsed_; }
  size_t staticAreaSize() const { return referenceBytes() + 4 * dataUsed_; }
  // Offset in the static area of an address handed out above, or -1.
  int64_t staticAreaOffset(const void* address) const;

 private:
  std::vector<uint32_t> refs_, data_;
  size_t refsUsed_ = 0, dataUsed_ = 0;  // words
};

// Decodes modified UTF-8 into UTF-16 units (a truncated sequence ends the text).
std::u16string decodeModifiedUtf8(std::string_view bytes);

// One of the three symbol tables, as the loader sees it.
class NameTable {
 public:
  virtual ~NameTable() = default;
  // The name's id, added when new; -1 when the table cannot hold it.
  virtual int32_t intern(std::string_view bytes) = 0;
  virtual bool text(SymbolId id, std::string* out) const = 0;
  // Names added after a mark go again (a class that failed to load took
  // them); a table that keeps every name ignores both.
  virtual SymbolTable::Mark mark() const { return {}; }
  virtual void rollBack(const SymbolTable::Mark&) {}
};

class RuntimeNameTable : public NameTable {
 public:
  explicit RuntimeNameTable(SymbolTable& table) : table_(table) {}
  int32_t intern(std::string_view bytes) override;
  bool text(SymbolId id, std::string* out) const override { return table_.nameOf(id, out); }
  SymbolTable::Mark mark() const override { return table_.mark(); }
  void rollBack(const SymbolTable::Mark& mark) override { table_.rollBack(mark); }

 private:
  SymbolTable& table_;
};

class RomNameTable : public NameTable {
 public:
  explicit RomNameTable(RomSymbolBuilder& builder) : builder_(builder) {}
  int32_t intern(std::string_view bytes) override;
  bool text(SymbolId id, std::string* out) const override;

 private:
  RomSymbolBuilder& builder_;
};

namespace names {
constexpr SymbolId kInit = 0x1391;    // "<init>", placed first in the ROM method-name table
constexpr SymbolId kClinit = 0x7549;  // "<clinit>"
}  // namespace names

struct ClassSpace {
  ClassMemory& memory;
  NameTable& methodNames;
  NameTable& fieldNames;
  NameTable& descriptors;
  // ROM mode: java.lang.Object has no superclass, classes carry the ROM flag,
  // every method may be overridden, every concrete class gets a vtable and
  // natives bind to their C functions.
  bool romMode = false;
  // The C function of a native method (0 when none: the method traps).
  std::function<CodeAddress(std::string_view cls, std::string_view method, std::string_view descriptor)>
      bindNative;
  // Whether a bound C function is a leaf (see vm/natives.def): called
  // without a register save, and not passed on to the methods it fills.
  std::function<bool(CodeAddress)> isLeafNative;
  // Where an abstract or missing method's vtable slot goes (Throw.errorTrap).
  CodeAddress errorTrap = 0;

  ClassSpace(ClassMemory& m, NameTable& methods, NameTable& fields, NameTable& descs, bool rom)
      : memory(m), methodNames(methods), fieldNames(fields), descriptors(descs), romMode(rom) {}

  // The space the loader works in; the constructor of Current checks that
  // "<init>" and "<clinit>" have their fixed ids in it.
  static ClassSpace& current();
  static bool inRomMode() { return current_ != nullptr && current_->romMode; }
  class Current {
   public:
    explicit Current(ClassSpace& space);
    ~Current();

   private:
    ClassSpace* saved_;
  };

  std::string methodName(SymbolId id) const;
  std::string fieldName(SymbolId id) const;
  // Through the current space, else the VM's own method-name table.
  static std::string methodNameOf(SymbolId id);

 private:
  static ClassSpace* current_;
};

}  // namespace vylo
