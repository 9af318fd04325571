#include "compiler/translate/local_weights.h"

#include <algorithm>
#include <utility>

#include "compiler/classfile/bytecodes.h"

namespace vylo {

namespace {

int u2(const std::vector<uint8_t>& code, int at) { return code[at] << 8 | code[at + 1]; }
int32_t s4(const std::vector<uint8_t>& code, int at) {
  return static_cast<int32_t>(static_cast<uint32_t>(u2(code, at)) << 16 | static_cast<uint32_t>(u2(code, at + 2)));
}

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
  // Loops: [target, branch] of every backward branch.
  std::vector<std::pair<int, int>> loops;
  for (int pc = 0; pc < length;) {
    int n = bc::instructionLength(code.data(), length, pc);
    if (n <= 0) return std::vector<uint32_t>(weight.size(), 0);
    int op = code[pc];
    const bc::Info& info = bc::info(op);
    if (info.branch == bc::kConditional || info.branch == bc::kGoto) {
      int target = pc + (op == bc::goto_w ? s4(code, pc + 1) : static_cast<int16_t>(u2(code, pc + 1)));
      if (target <= pc) loops.emplace_back(target, pc);
    } else if (info.branch == bc::kSwitch) {
      int at = (pc + 4) & ~3;
      std::vector<int> targets{pc + s4(code, at)};
      if (op == bc::tableswitch) {
        int32_t low = s4(code, at + 4), high = s4(code, at + 8);
        for (int64_t i = 0; i <= static_cast<int64_t>(high) - low; i++) targets.push_back(pc + s4(code, at + 12 + 4 * i));
      } else {
        for (int32_t i = 0, pairs = s4(code, at + 4); i < pairs; i++) targets.push_back(pc + s4(code, at + 12 + 8 * i));
      }
      for (int target : targets) {
        if (target <= pc) loops.emplace_back(target, pc);
      }
    }
    pc += n;
  }
  for (int pc = 0; pc < length;) {
    int n = bc::instructionLength(code.data(), length, pc);
    auto [j, words] = touchedLocal(code, pc);
    if (words > 0) {
      int depth = 0;
      for (const auto& [from, to] : loops) depth += from <= pc && pc <= to;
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
