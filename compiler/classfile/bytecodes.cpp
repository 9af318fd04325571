#include "compiler/classfile/bytecodes.h"

namespace vylo {
namespace bc {

namespace {
// Rows must sit at their opcode: the enum and the table come from the same file.
constexpr bool tableMatchesOpcodes() {
  int expected = 0;
#define BYTECODE(mnemonic, opcode, length, pops, pushes, flags, branch, types) \
  if (opcode != expected++) return false;
#include "compiler/classfile/bytecodes.def"
#undef BYTECODE
  return expected == kOpcodeCount;
}
static_assert(tableMatchesOpcodes(), "bytecodes.def rows out of opcode order");

// Stack words of a types column: a long or double is two, an array one.
constexpr int wordsOf(std::string_view types) {
  int words = 0;
  for (size_t i = 0; i < types.size(); i++) {
    if (types[i] == '[') i++;  // an array reference: one word whatever its element
    else if (types[i] == 'J' || types[i] == 'D') words++;
    words++;
  }
  return words;
}

// A row's types say what its pops and pushes say, and only instructions that
// go on to the next one (at most with a branch target) are checked by the row.
constexpr bool typesMatchStackWords() {
  for (const Info& i : kTable) {
    if (i.types.empty()) continue;
    if (wordsOf(takenTypes(i)) != i.pops || wordsOf(leftTypes(i)) != i.pushes) return false;
    if (!fallsThrough(i.branch)) return false;
  }
  return true;
}
static_assert(typesMatchStackWords(), "bytecodes.def types differ from the stack words");

int32_t readS4(const uint8_t* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3]);
}
}  // namespace

int instructionLength(const uint8_t* code, int codeLength, int pc) {
  if (pc < 0 || pc >= codeLength) return 0;
  int op = code[pc];
  if (!isDefined(op)) return 0;
  int length = kTable[op].length;
  if (op == wide) {
    if (pc + 1 >= codeLength) return 0;
    int widened = code[pc + 1];
    if (widened == iinc) length = 6;
    else if ((widened >= iload && widened <= aload) || (widened >= istore && widened <= astore) ||
             widened == ret) length = 4;
    else return 0;
  } else if (op == tableswitch || op == lookupswitch) {
    int operands = (pc + 4) & ~3;  // past the padding to a 4-byte boundary
    if (operands + 12 > codeLength) return 0;
    int64_t tail;
    if (op == tableswitch) {
      int64_t low = readS4(code + operands + 4), high = readS4(code + operands + 8);
      if (high < low) return 0;
      tail = 12 + 4 * (high - low + 1);
    } else {
      int32_t pairs = readS4(code + operands + 4);
      if (pairs < 0) return 0;
      tail = 8 + 8 * static_cast<int64_t>(pairs);
    }
    if (operands + tail > codeLength) return 0;
    length = static_cast<int>(operands + tail - pc);
  }
  return pc + length <= codeLength ? length : 0;
}

}  // namespace bc
}  // namespace vylo
