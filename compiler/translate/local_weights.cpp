#include "compiler/translate/local_weights.h"

#include <algorithm>
#include <utility>

#include "compiler/classfile/bytecodes.h"
#include "compiler/translate/label_index.h"

namespace vylo {

namespace {

int u2(const std::vector<uint8_t>& code, int at) { return code[at] << 8 | code[at + 1]; }

// The local an instruction reads or writes and its words (1 or 2); words 0
// when it touches none.
std::pair<int, int> touchedLocal(const std::vector<uint8_t>& code, int pc) {
  int op = code[pc];
  bool wide = op == bc::wide;
  if (wide) op = code[pc + 1];
  auto index = [&] { return wide ? u2(code, pc + 2) : code[pc + 1]; };
  auto words = [](int family) { return family == 1 || family == 3 ? 2 : 1; };  // i l f d a
  if (op >= bc::iload && op <= bc::aload) return {index(), words(op - bc::iload)};
  if (op >= bc::istore && op <= bc::astore) return {index(), words(op - bc::istore)};
  if (op == bc::iinc) return {index(), 1};
  if (op >= bc::iload_0 && op <= bc::aload_3) return {(op - bc::iload_0) % 4, words((op - bc::iload_0) / 4)};
  if (op >= bc::istore_0 && op <= bc::astore_3) return {(op - bc::istore_0) % 4, words((op - bc::istore_0) / 4)};
  return {0, 0};
}

}  // namespace

std::vector<uint32_t> localWeights(const std::vector<uint8_t>& code, int maxLocals) {
  std::vector<uint32_t> weight(static_cast<size_t>(std::max(maxLocals, 0)), 0);
  int length = static_cast<int>(code.size());
  // Loops: [target, branch] of every backward branch, counted into the
  // loop depth of every pc by a running sum of their starts and ends.
  std::vector<int> depthChange(static_cast<size_t>(length) + 1, 0);
  std::vector<int> targets;
  for (int pc = 0; pc < length;) {
    int n = bc::instructionLength(code.data(), length, pc);
    if (n <= 0) return std::vector<uint32_t>(weight.size(), 0);
    branchTargets(code, pc, &targets);
    for (int target : targets) {
      if (target <= pc) {
        depthChange[std::max(target, 0)]++;
        depthChange[pc + 1]--;
      }
    }
    pc += n;
  }
  int depth = 0, counted = 0;  // depth at pc: the changes at counted..pc summed
  for (int pc = 0; pc < length;) {
    int n = bc::instructionLength(code.data(), length, pc);
    for (; counted <= pc; counted++) depth += depthChange[counted];
    auto [j, words] = touchedLocal(code, pc);
    if (words > 0) {
      uint32_t w = 1u << (3 * std::min(depth, 8));
      for (int k = j; k < j + words && k < static_cast<int>(weight.size()); k++) {
        weight[k] = weight[k] > UINT32_MAX - w ? UINT32_MAX : weight[k] + w;
      }
    }
    pc += n;
  }
  return weight;
}

}  // namespace vylo
