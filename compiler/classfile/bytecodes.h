// The JVM opcodes and their properties, generated from bytecodes.def.
#pragma once

#include <cstdint>
#include <string_view>

namespace vylo {
namespace bc {

enum Opcode : uint8_t {
#define BYTECODE(mnemonic, opcode, length, pops, pushes, flags, branch, types) mnemonic = opcode,
#include "compiler/classfile/bytecodes.def"
#undef BYTECODE
};

constexpr int kOpcodeCount = 0xca;  // jsr_w is the last defined opcode
constexpr int8_t kVarStack = -1;    // stack effect depends on the operands

enum Flags : uint8_t { kNone = 0, kThrows = 1, kAllocates = 2 };

enum Branch : uint8_t {
  kNext,              // falls through to the next instruction
  kConditional,       // may jump or fall through
  kGoto,              // always jumps
  kSwitch,            // jumps through a table
  kSubroutine,        // jsr: jumps, pushing a return address
  kSubroutineReturn,  // ret
  kReturn,
  kThrow,
  kInvalid,           // not an instruction
};

struct Info {
  std::string_view name;   // "new_", "goto_" and "return_" carry a '_' against C++ keywords
  uint8_t length;          // 0: variable
  int8_t pops, pushes;     // words, or kVarStack
  uint8_t flags;
  Branch branch;
  std::string_view types;  // "(taken)left", or empty: see bytecodes.def
};

inline constexpr Info kTable[kOpcodeCount] = {
#define BYTECODE(mnemonic, opcode, length, pops, pushes, flags, branch, types) \
  {#mnemonic, length, pops, pushes, flags, branch, types},
#include "compiler/classfile/bytecodes.def"
#undef BYTECODE
};

constexpr bool isDefined(int opcode) {
  return opcode >= 0 && opcode < kOpcodeCount && kTable[opcode].branch != kInvalid;
}
constexpr const Info& info(int opcode) { return kTable[opcode]; }

// Whether control may go on to the next instruction.
constexpr bool fallsThrough(Branch b) { return b == kNext || b == kConditional; }

// The operand types a row checks: those taken (deepest first) and those left.
constexpr std::string_view takenTypes(const Info& i) {
  return i.types.empty() ? i.types : i.types.substr(1, i.types.find(')') - 1);
}
constexpr std::string_view leftTypes(const Info& i) {
  return i.types.empty() ? i.types : i.types.substr(i.types.find(')') + 1);
}

// The mnemonic as the JVM names it ("new", not "new_").
inline std::string_view mnemonic(int opcode) {
  std::string_view n = kTable[opcode].name;
  return n.back() == '_' ? n.substr(0, n.size() - 1) : n;
}

// Length of the instruction at code[pc], reading switch padding and operands
// and the wide prefix; 0 when it is malformed or runs past the end.
int instructionLength(const uint8_t* code, int codeLength, int pc);

}  // namespace bc
}  // namespace vylo
