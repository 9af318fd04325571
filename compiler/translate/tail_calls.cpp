/*
 * Picks out the calls a static int method makes to itself whose result is returned at once or
 * after one addition. selfCalls first tests the method's flags, handlers and signature, then walks
 * the bytecode once, asking harmless about each instruction and noting the calls that fit. One
 * unfit instruction discards the calls already noted, because the guarantee has to hold for the
 * method as a whole.
 */
#include "compiler/translate/tail_calls.h"

#include <algorithm>

#include "classes/constant_pool.h"
#include "classes/descriptor_codec.h"
#include "classes/link_error.h"
#include "compiler/classfile/bytecodes.h"

namespace vylo::tail {

namespace {

bool intWord(int typeCode) {
  return typeCode == type::kInt || typeCode == type::kBoolean || typeCode == type::kByte ||
         typeCode == type::kChar || typeCode == type::kShort;
}

// Arguments of one int word each, at most four, and an int result: the
// codes are the arguments', the result's and 14 after it.
bool intSignature(uint16_t descriptor) {
  DescriptorCodec::Decoder d(descriptor);
  std::vector<int> codes;
  for (int next = d.next(); next != 14; next = d.next()) {
    if (next == 0 || codes.size() > 5) return false;
    codes.push_back(next);
  }
  // Four arguments and the result make five codes. The test in the loop still lets a sixth in just
  // before 14 ends it, so the size is checked again.
  if (codes.empty() || codes.back() != type::kInt || codes.size() > 5) return false;
  return std::all_of(codes.begin(), codes.end() - 1, intWord);
}

// Whether an instruction neither throws nor touches memory but the
// method's own static int-like fields and its locals below maxLocals.
bool harmless(const MethodInfo& m, ConstantPool& pool, const uint8_t* code, int pc) {
  using namespace bc;
  int op = code[pc];
  auto index = [&] { return code[pc + 1] << 8 | code[pc + 2]; };
  switch (op) {
    case nop: case pop: case dup: case swap:
    case iadd: case isub: case imul: case ineg: case ishl: case ishr: case iushr: case iand: case ior: case ixor:
    case i2b: case i2c: case i2s:
    case goto_: case ireturn: case bipush: case sipush:
      return true;
    case iload: case istore: return code[pc + 1] < m.maxLocals;
    case iinc: return code[pc + 1] < m.maxLocals;
    case invokestatic: {
      const MethodInfo* callee = nullptr;
      LinkStatus status = guard([&] { callee = pool.resolveMethod(index(), cp::kStaticCall); });
      // A reference that fails to resolve disqualifies the method, as does a call to any other
      // one.
      return !status && callee == &m;
    }
    case ldc: return pool.constantKind(code[pc + 1]) == type::kInt;
    case ldc_w: return pool.constantKind(index()) == type::kInt;
    case getstatic: {
      const KniFieldID* f = nullptr;
      LinkStatus status = guard([&] { f = pool.resolveField(index(), true); });
      // A field of another class could set off that class's initializer, which may run any code.
      // Writes do not qualify at all: putstatic falls through to the last test and fails it.
      return !status && f != nullptr && f->klass == m.klass && intWord(f->type);
    }
    default: break;
  }
  if (op >= iconst_m1 && op <= iconst_5) return true;
  if (op >= iload_0 && op <= iload_3) return op - iload_0 < m.maxLocals;
  if (op >= istore_0 && op <= istore_3) return op - istore_0 < m.maxLocals;
  // The range stops at if_icmple, which leaves out the reference compares that follow it.
  return (op >= ifeq && op <= if_icmple);
}

}  // namespace

std::vector<int> selfCalls(const MethodInfo& m, ConstantPool& pool) {
  const std::vector<uint8_t>& code = m.bytecode;
  int length = static_cast<int>(code.size());
  // Verified code is required because the scan looks at single instructions and does not follow
  // the operand stack.
  if (!(m.klass->flags & cls::kVerified) || !m.isStatic() || m.is(method::kSynchronized) ||
      m.is(methodflag::kClassInitializer) || !m.is(methodflag::kInvokes) || !m.handlers.empty() ||
      !intSignature(m.descriptor)) {
    return {};
  }
  const std::vector<uint32_t>& map = m.stackMap;
  uint32_t entries = map.empty() ? 0 : map[0];
  auto isLabel = [&](int pc) {
    return std::binary_search(map.begin() + 1, map.begin() + 1 + entries, static_cast<uint32_t>(pc));
  };
  std::vector<int> calls;
  for (int pc = 0; pc < length;) {
    int n = bc::instructionLength(code.data(), length, pc);
    if (n <= 0 || code[pc] == bc::wide || !harmless(m, pool, code.data(), pc)) return {};
    if (code[pc] == bc::invokestatic) {
      int next = pc + 3;
      // invokestatic takes three bytes, so a call at 8 is noted when ireturn stands at 11, or iadd
      // at 11 and ireturn at 12. The two tests exclude each other, so no call is noted twice.
      if (next < length && code[next] == bc::ireturn && !isLabel(next)) calls.push_back(pc);
      if (next + 1 < length && code[next] == bc::iadd && code[next + 1] == bc::ireturn && !isLabel(next) &&
          !isLabel(next + 1)) {
        calls.push_back(pc);
      }
    }
    pc += n;
  }
  return calls;
}

}  // namespace vylo::tail
