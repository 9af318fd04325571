/*
 * Queues loads whose constants have no address yet, then writes the constants and completes the
 * loads. add records where a load sits; dump lays out words from `at` upward, patches each
 * reachable load's 12-bit offset and empties the queue.
 */
#include "compiler/arm/literal_pool.h"

#include "compiler/arm/arm_encoding.h"
#include "compiler/codestore/code_store.h"

namespace vylo {

void LiteralPool::add(const Literal& literal, uint32_t loadAt) {
  pending_.push_back({literal, loadAt, 0});
}

void LiteralPool::clear() {
  pending_.clear();
  exceptionTableAt_ = 0;
}

LiteralPool::Dump LiteralPool::dump(CodeStore& store, uint32_t at, uint32_t* end) {
  Dump result = Dump::Done;
  for (size_t i = 0; i < pending_.size(); i++) {
    Pending& p = pending_[i];
    size_t first = 0;
    while (!(pending_[first].literal == p.literal)) first++;
    // No earlier equal literal, so this one gets a word; later duplicates reuse its address.
    if (first == i) {
      if (!store.storeLiteral(at, p.literal)) result = Dump::Unresolved;
      if (p.literal.kind == LiteralKind::ExceptionTable) exceptionTableAt_ = at;
      p.wordAt = at;
      at += 4;
    } else {
      p.wordAt = pending_[first].wordAt;
    }
    // A word just after its load lies behind pc + 8: the offset is then
    // subtracted (U clear) instead of added.
    int32_t distance = static_cast<int32_t>(p.wordAt - p.loadAt - 8);
    if (distance > kReach || distance < -kReach) {
      result = Dump::OutOfReach;
      continue;
    }
    uint32_t load = store.readInt(p.loadAt);
    // Load at 0x1000, word at 0x1004: distance is -4, so U is cleared and 4 stored.
    load = distance < 0 ? (load & ~(arm::kUp | 0xfffu)) | static_cast<uint32_t>(-distance)
                        : (load & ~0xfffu) | static_cast<uint32_t>(distance);
    store.storeInt(p.loadAt, load);
  }
  pending_.clear();
  *end = at;
  return result;
}

}  // namespace vylo
