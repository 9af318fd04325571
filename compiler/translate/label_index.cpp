/*
 * Turns the stack map into a table indexed by code offset, and decodes a branch or switch into
 * absolute target offsets. An analysis looks each target up in the table to get its label number,
 * where -1 means no label.
 */
#include "compiler/translate/label_index.h"

#include "compiler/classfile/bytecodes.h"

namespace vylo {

namespace {

int u2(const std::vector<uint8_t>& code, int at) { return code[at] << 8 | code[at + 1]; }
int32_t s4(const std::vector<uint8_t>& code, int at) {
  return static_cast<int32_t>(static_cast<uint32_t>(u2(code, at)) << 16 | static_cast<uint32_t>(u2(code, at + 2)));
}

}  // namespace

LabelIndex::LabelIndex(const std::vector<uint32_t>& stackMap, int codeLength) : label_(codeLength + 1, -1) {
  int entries = stackMap.empty() ? 0 : static_cast<int>(stackMap[0]);
  for (int k = entries - 1; k >= 0; k--) {  // the first of equal offsets wins
    uint32_t pc = stackMap[1 + k];
    // An offset past the end of the code is dropped; the table's extra slot still admits one equal
    // to the code length.
    if (pc < label_.size()) label_[pc] = k;
  }
}

void branchTargets(const std::vector<uint8_t>& code, int pc, std::vector<int>* out) {
  out->clear();
  int op = code[pc];
  const bc::Info& info = bc::info(op);
  if (info.branch == bc::kConditional || info.branch == bc::kGoto) {
    int64_t offset = op == bc::goto_w ? s4(code, pc + 1) : static_cast<int16_t>(u2(code, pc + 1));
    int64_t target = pc + offset;
    // -1 stands for a target outside the int range, such as pc 10 plus 2147483647; LabelIndex::at
    // answers -1 for it too.
    out->push_back(target < INT32_MIN || target > INT32_MAX ? -1 : static_cast<int>(target));
  } else if (info.branch == bc::kSwitch) {
    int at = (pc + 4) & ~3;
    auto add = [&](int32_t offset) {
      int64_t target = static_cast<int64_t>(pc) + offset;
      out->push_back(target < INT32_MIN || target > INT32_MAX ? -1 : static_cast<int>(target));
    };
    // The default target is listed first, ahead of the cases.
    add(s4(code, at));
    if (op == bc::tableswitch) {
      int32_t low = s4(code, at + 4), high = s4(code, at + 8);
      // Counted in 64 bits, since high - low can exceed an int.
      for (int64_t i = 0; i <= static_cast<int64_t>(high) - low; i++) add(s4(code, at + 12 + 4 * static_cast<int>(i)));
    } else {
      for (int32_t i = 0, pairs = s4(code, at + 4); i < pairs; i++) add(s4(code, at + 12 + 8 * i));
    }
  }
}

}  // namespace vylo
