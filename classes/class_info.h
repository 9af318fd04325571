// ClassInfo: the C++ side of a class defined from a class file.
// It holds its constant pool, field objects (KniFieldID) and method objects
// (MethodInfo). None of this is read by compiled code or Java, so none of it
// lives in the object model; the descriptor (the java.lang.Class object) points
// nowhere here, and ClassInfo::of finds the C++ side of a descriptor.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "classes/symbol_table.h"
#include "layout/object_layout.h"

namespace vylo {

// Flags beyond the class file's access bits.
namespace fieldflag {
constexpr uint32_t kInlinedConstant = 0x1000000;  // final static with a constant: no storage
constexpr uint32_t kStoredConstant = 0x4000000;   // static constant stored by <clinit>
}  // namespace fieldflag

namespace methodflag {
constexpr uint32_t kHasHandlers = 0x10000;
constexpr uint32_t kCodeInPieces = 0x80000;
constexpr uint32_t kInvokes = 0x100000;  // contains an invoke: the prologue checks the stack
constexpr uint32_t kOverridden = 0x200000;  // overridden, or may be
constexpr uint32_t kHasExceptions = 0x400000;
constexpr uint32_t kLeafNative = 0x800000;  // a native called without saving registers
constexpr uint32_t kNoFaults = 0x2000000;  // compiled code that can neither fault nor trap
constexpr uint32_t kConstructor = 0x4000000;
constexpr uint32_t kClassInitializer = 0x10000000;
constexpr uint32_t kReturnsThis = 0x40000000;  // verified: every areturn returns the receiver
constexpr uint32_t kVisibleOutsidePackage = 0x80000000;  // a ROM record applications may use
}  // namespace methodflag

struct KniFieldID {
  ClassDescriptor* klass = nullptr;
  uint32_t access = 0;
  SymbolId nameId = 0;   // field-name table
  int16_t type = 0;      // type code: 4-11 primitive, else the class id of the field's class
  int32_t offset = 0;    // instance offset or static address, from preparation
  uint32_t value = 0;    // constant: the word, or the high word of a long or double
  uint32_t value2 = 0;   // low word of a long or double constant
  bool fromRecord = false;  // a view of a ROM field record

  bool isStatic() const { return (access & field::kStatic) != 0; }
};

struct MethodInfo {
  ClassDescriptor* klass = nullptr;
  uint32_t access = 0;
  SymbolId nameId = 0;      // method-name table
  uint16_t descriptor = 0;  // descriptor code
  CodeAddress code = 0;
  int16_t slot = 0;         // vtable slot, -1 when not virtual (see preparation)
  int32_t staticValueCount = 0;  // a class initialiser: minus the static constants it stores first
  uint16_t size = 0;        // code size once compiled (or the first piece)
  uint16_t maxStack = 0;
  uint16_t maxLocals = 0;
  std::vector<uint8_t> bytecode;
  std::vector<int32_t> handlers;  // {start, end, handler, catch-type index} per handler, one spare
  std::vector<uint32_t> stackMap;
  bool fromRecord = false;  // a view of a ROM method record

  bool is(uint32_t flag) const { return (access & flag) != 0; }
  bool isStatic() const { return is(method::kStatic); }
  bool isAbstract() const { return is(method::kAbstract); }
  bool isPrivate() const { return is(method::kPrivate); }
  // A view of a ROM method record.
  static MethodInfo viewOf(ClassDescriptor* cls, const MethodRecord& r);
};

class ConstantPool;

struct ClassInfo {
  ClassDescriptor* descriptor = nullptr;
  std::string name;       // dotted, modified UTF-8
  std::string superName;  // empty for java.lang.Object
  std::vector<std::string> interfaceNames;
  std::unique_ptr<ConstantPool> pool;
  std::vector<KniFieldID> fields;    // filled once by the parser, never resized after
  std::vector<MethodInfo> methods;
  int32_t staticDataSize = 0;
  int staticRefCount = 0;
  // Per vtable slot, its first declaration from the class upward and the
  // method that fills it (null: the trap), kept once worked out so that a
  // subclass starts from them (ClassLinker); empty until then.
  std::vector<const MethodInfo*> slotFirst, slotMethods;
  // Offsets of the instance reference fields, the class's own first, then
  // upward (the method tables' reference map), once worked out.
  std::vector<int16_t> referenceMap;
  bool referenceMapKnown = false;

  ClassInfo();
  ~ClassInfo();

  // Own members by name id and type or descriptor code, through an index
  // made when the class is attached; null when there is none.
  const MethodInfo* findMethod(SymbolId name, uint16_t descriptor) const;
  const KniFieldID* findField(SymbolId name, int16_t type) const;

  // The C++ side of a class defined from a class file; null for others.
  static ClassInfo* of(const ClassDescriptor* cls);
  static ClassInfo& attach(ClassDescriptor* cls, std::unique_ptr<ClassInfo> info);
  // Every ClassInfo by descriptor; the current class model holds it.
  using Table = std::unordered_map<const ClassDescriptor*, std::unique_ptr<ClassInfo>>;

 private:
  static uint32_t key(SymbolId name, uint16_t code) { return static_cast<uint32_t>(name) << 16 | code; }
  std::unordered_map<uint32_t, uint32_t> methodIndex_, fieldIndex_;  // key -> position
};

}  // namespace vylo
