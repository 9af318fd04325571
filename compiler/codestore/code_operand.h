// Operand: what a word of generated code that holds an address names.
// The translator never puts a kernel or ROM address into code itself: it names
// the target (a kernel entry or variable by id, a ROM label or native function
// by its symbol, or a value already known), and the code store decides how the
// word is written: the device store writes the real address, the ROM text
// writer the symbol for the linker.
#pragma once

#include <cstdint>
#include <cstring>

#include "vm/kernel_entries.h"

namespace vylo {

enum class OperandKind : uint8_t {
  Value,           // a number, or an address known now (an object, a store code address)
  KernelEntry,     // id: a KernelEntry
  KernelVariable,  // id: a KernelVariable, plus offset (statics: StaticArea + offset)
  Symbol,          // name: a ROM label or native function, plus offset
};

struct Operand {
  OperandKind kind = OperandKind::Value;
  uint16_t id = 0;
  uint32_t value = 0;            // the value, or the offset from the symbol
  const char* name = nullptr;    // Symbol only; the caller keeps the text alive

  static Operand of(uint32_t value) { return {OperandKind::Value, 0, value, nullptr}; }
  static Operand entry(KernelEntry e) {
    return {OperandKind::KernelEntry, static_cast<uint16_t>(e), 0, nullptr};
  }
  static Operand variable(KernelVariable v, uint32_t offset = 0) {
    return {OperandKind::KernelVariable, static_cast<uint16_t>(v), offset, nullptr};
  }
  static Operand symbol(const char* name, uint32_t offset = 0) {
    return {OperandKind::Symbol, 0, offset, name};
  }

  bool operator==(const Operand& o) const {
    return kind == o.kind && id == o.id && value == o.value &&
           (kind != OperandKind::Symbol || std::strcmp(name, o.name) == 0);
  }
  bool operator!=(const Operand& o) const { return !(*this == o); }
};

// How a literal-pool word is written (image stores relocate each kind its own way).
enum class LiteralKind : uint8_t {
  Int,             // a plain 32-bit constant
  Object,          // a class object, String constant or other heap or ROM object
  CodeAddress,     // an absolute code address (not relocated by image stores)
  DataRef,         // the address of a static field or a kernel variable
  ExceptionTable,  // written as 0; the method's exception table is filled in later
};

struct Literal {
  LiteralKind kind;
  Operand operand;

  bool operator==(const Literal& o) const { return kind == o.kind && operand == o.operand; }
};

}  // namespace vylo
