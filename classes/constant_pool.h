// ConstantPool: the constant pool of a class file, kept compact, and its resolution.
// It keeps one tag and one value word per entry (see the parser for what the
// words hold), plus the texts of Utf8 entries and the dotted names of classes.
// Resolution of classes, fields and methods works on it; the resolving
// functions raise linking errors (callers run inside a guard).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "classes/class_info.h"

namespace vylo {

namespace cp {
enum Tag : uint8_t {
  kUtf8 = 1,
  kInteger = 3,
  kFloat = 4,
  kLong = 5,
  kDouble = 6,
  kClass = 7,
  kString = 8,
  kFieldref = 9,
  kMethodref = 10,
  kInterfaceMethodref = 11,
  kNameAndType = 12,
};

// Kinds of constants (ldc, ConstantValue): a type code, or 2 for a String.
constexpr int kKindString = 2;

// Expected flags of a method resolution, from the instruction.
constexpr uint32_t kInterfaceCall = 0x200;
constexpr uint32_t kStaticCall = 0x8;
constexpr uint32_t kSpecialCall = 0x20;
}  // namespace cp

class ConstantPool {
 public:
  explicit ConstantPool(int count)
      : count_(count), tags_(count, 0), values_(count, 0), utf8_(count), classNames_(count), classNameIndex_(count, 0) {}

  int count() const { return count_; }
  ClassDescriptor* owner() const { return owner_; }
  void setOwner(ClassDescriptor* cls) { owner_ = cls; }

  bool has(int index, cp::Tag tag) const {
    return index > 0 && index < count_ && tags_[index] == tag;
  }
  int tagAt(int index) const { return index > 0 && index < count_ ? tags_[index] : 0; }
  uint32_t valueAt(int index) const { return values_[index]; }
  // Each of these is a class format error when the entry is not of its kind.
  const std::string& utf8At(int index) const;
  const std::string& classNameAt(int index) const;  // dotted
  int constantKind(int index) const;                // 0 when not a loadable constant

  // Member references: the class entry and the NameAndType's name id and code.
  int memberClassIndex(int index) const { return values_[index] >> 16; }
  SymbolId memberNameId(int index) const { return values_[values_[index] & 0xffff] >> 16; }
  uint16_t memberCode(int index) const { return values_[values_[index] & 0xffff] & 0xffff; }

  ClassDescriptor* resolveClass(int index, bool allowUndefined);
  const KniFieldID* resolveField(int index, bool isStatic);
  const MethodInfo* resolveMethod(int index, uint32_t expected);
  ClassDescriptor* arrayClassOf(int index);

  // Parser access.
  void set(int index, cp::Tag tag, uint32_t value) {
    tags_[index] = tag;
    values_[index] = value;
  }
  std::string& utf8(int index) { return utf8_[index]; }
  // A Class entry's name: the dotted text is kept once per Utf8 entry
  // (pass it with the first Class entry of that name).
  void setClassName(int index, int nameIndex, std::string dotted) {
    classNameIndex_[index] = static_cast<uint16_t>(nameIndex);
    if (!dotted.empty()) classNames_[nameIndex] = std::move(dotted);
  }

 private:
  int count_;
  std::vector<uint8_t> tags_;
  std::vector<uint32_t> values_;
  std::vector<std::string> utf8_;        // bytes of Utf8 entries
  std::vector<std::string> classNames_;  // dotted names of classes, at their Utf8 entries
  std::vector<uint16_t> classNameIndex_;  // a Class entry's Utf8 entry
  ClassDescriptor* owner_ = nullptr;
};

}  // namespace vylo
