#include "compiler/translate/constant_locals.h"

#include <algorithm>

#include "compiler/classfile/bytecodes.h"
#include "compiler/translate/label_index.h"

namespace vylo {

namespace {

// The value of iconst_m1..iconst_5, bipush or sipush at pc.
std::optional<int32_t> pushedConstant(const std::vector<uint8_t>& code, int pc) {
  int op = code[pc];
  if (op >= bc::iconst_m1 && op <= bc::iconst_5) return op - bc::iconst_0;
  if (op == bc::bipush) return static_cast<int8_t>(code[pc + 1]);
  if (op == bc::sipush) return static_cast<int16_t>(code[pc + 1] << 8 | code[pc + 2]);
  return std::nullopt;
}

}  // namespace

std::vector<std::optional<int32_t>> constantLocals(const std::vector<uint8_t>& code, int maxLocals,
                                                   int argumentWords, const std::vector<int32_t>& handlers) {
  size_t count = static_cast<size_t>(std::max(maxLocals, 0));
  std::vector<std::optional<int32_t>> none(count);
  std::vector<std::optional<int32_t>> value(count);
  std::vector<bool> spoiled(count, false);
  for (int j = 0; j < argumentWords && j < maxLocals; j++) spoiled[j] = true;
  int length = static_cast<int>(code.size());
  std::vector<bool> target(static_cast<size_t>(length) + 1, false);
  std::vector<int> targets;
  for (int pc = 0; pc < length;) {
    int n = bc::instructionLength(code.data(), length, pc);
    if (n <= 0) return none;
    branchTargets(code, pc, &targets);
    for (int t : targets) {
      if (t >= 0 && t <= length) target[t] = true;
    }
    pc += n;
  }
  for (size_t i = 0; i + 3 < handlers.size(); i += 4) {
    if (handlers[i + 2] >= 0 && handlers[i + 2] <= length) target[handlers[i + 2]] = true;
  }
  auto spoil = [&](int j) {
    if (j >= 0 && static_cast<size_t>(j) < count) spoiled[j] = true;
  };
  for (int pc = 0, previous = -1; pc < length; previous = pc, pc += bc::instructionLength(code.data(), length, pc)) {
    int op = code[pc];
    bool wide = op == bc::wide;
    if (wide) op = code[pc + 1];
    int j = -1, family = -1;
    if (op >= bc::istore && op <= bc::astore) {
      family = op - bc::istore;
      j = wide ? code[pc + 2] << 8 | code[pc + 3] : code[pc + 1];
    } else if (op >= bc::istore_0 && op <= bc::astore_3) {
      family = (op - bc::istore_0) / 4;
      j = (op - bc::istore_0) % 4;
    } else if (op == bc::iinc) {
      spoil(wide ? code[pc + 2] << 8 | code[pc + 3] : code[pc + 1]);
      continue;
    } else if (bc::info(op).branch == bc::kSubroutine || bc::info(op).branch == bc::kSubroutineReturn) {
      return none;
    } else {
      continue;
    }
    if (family != 0) {  // long, float, double or reference: both words of a wide one
      spoil(j);
      if (family == 1 || family == 3) spoil(j + 1);
      continue;
    }
    std::optional<int32_t> c = previous >= 0 && !target[pc] ? pushedConstant(code, previous) : std::nullopt;
    if (j < 0 || static_cast<size_t>(j) >= count) continue;
    if (!c || (value[j] && *value[j] != *c)) {
      spoiled[j] = true;
    } else {
      value[j] = c;
    }
  }
  for (size_t j = 0; j < count; j++) {
    if (spoiled[j]) value[j].reset();
  }
  return value;
}

}  // namespace vylo
