// What the translator's analyses read of a method's control flow: the
// stack-map label at a code offset in constant time, and the targets of a
// branch or switch. Both keep an analysis linear in the method's size: a
// method of 6,000 branches must not search 6,000 labels per branch.
#pragma once

#include <cstdint>
#include <vector>

namespace vylo {

class LabelIndex {
 public:
  LabelIndex(const std::vector<uint32_t>& stackMap, int codeLength);
  // The first stack-map entry at pc, or -1 (also for pcs outside the code).
  int at(int pc) const { return pc >= 0 && pc < static_cast<int>(label_.size()) ? label_[pc] : -1; }

 private:
  std::vector<int> label_;
};

// The targets of the branch or switch at pc into *out (cleared first);
// empty for any other instruction. The instruction must be whole
// (bc::instructionLength answered its length).
void branchTargets(const std::vector<uint8_t>& code, int pc, std::vector<int>* out);

}  // namespace vylo
