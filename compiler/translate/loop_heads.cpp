/*
 * Walks the bytecode once, front to back, and enters each non-switch branch that does not jump
 * forward under its target's label.
 */
#include "compiler/translate/loop_heads.h"

#include "compiler/classfile/bytecodes.h"
#include "compiler/translate/label_index.h"

namespace vylo {

std::vector<int> loopEndsAtLabels(const std::vector<uint8_t>& code, const std::vector<uint32_t>& stackMap) {
  int entries = stackMap.empty() ? 0 : static_cast<int>(stackMap[0]);
  std::vector<int> ends(entries, -1);
  int length = static_cast<int>(code.size());
  LabelIndex labels(stackMap, length);
  std::vector<int> targets;
  for (int pc = 0; pc < length;) {
    int n = bc::instructionLength(code.data(), length, pc);
    if (n <= 0) return std::vector<int>(entries, -1);
    if (bc::info(code[pc]).branch != bc::kSwitch) {
      branchTargets(code, pc, &targets);
      for (int target : targets) {
        int label = labels.at(target);
        // pc only grows, so later branches overwrite earlier ones: with branches at 20 and 35 back
        // to 8, 35 stays. A branch to itself counts too.
        if (target <= pc && label >= 0) ends[label] = pc;
      }
    }
    pc += n;
  }
  return ends;
}

}  // namespace vylo
