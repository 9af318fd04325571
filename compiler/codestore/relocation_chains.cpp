/*
 * Pushes, prunes and lists relocation records whose links live in the code words themselves;
 * address 0 stands for no record.
 */
#include "compiler/codestore/relocation_chains.h"

namespace vylo::reloc {

uint32_t pushRecord(CodeStore& words, uint32_t head, uint32_t at, uint32_t bits) {
  words.storeInt(at, record(head, at, bits & kLowBits));
  return at;
}

uint32_t dropRecordsFrom(CodeStore& words, uint32_t head, uint32_t limit) {
  uint32_t newHead = 0, last = 0;
  for (uint32_t at = head; at != 0;) {
    uint32_t word = words.readInt(at);
    uint32_t following = next(at, word);
    if (at < limit) {
      if (last == 0) {
        newHead = at;
      } else {
        // Points the previous survivor past the dropped records: with limit 0x100, the chain 0x80,
        // 0x120, 0x40 ends up linking 0x80 to 0x40.
        words.storeInt(last, record(at, last, words.readInt(last) & kLowBits));
      }
      last = at;
    }
    at = following;
  }
  // Without this the oldest survivor could still lead to a dropped record.
  if (last != 0) words.storeInt(last, words.readInt(last) & kLowBits);
  return newHead;
}

std::vector<uint32_t> addresses(const CodeStore& words, uint32_t head) {
  std::vector<uint32_t> out;
  for (uint32_t at = head; at != 0; at = next(at, words.readInt(at))) out.push_back(at);
  return out;
}

}  // namespace vylo::reloc
