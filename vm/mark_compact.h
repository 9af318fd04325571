// MarkCompactCollector: the heap's compactor. Run right after a mark-sweep
// collection (every object left is live), it slides the movable objects
// towards the heap's low end, so the free space becomes one block at the top,
// broken only where objects cannot move: pinned ones, and those a stack or
// native-call word may name (such words cannot be updated).
//
// References are updated by threading: every slot that refers to a movable
// object is chained through the object's header word (hashAndFlags), whose
// bit 0 tells a header (set) from a slot address (clear); two passes up the
// heap turn each chain into the object's new address. During a compaction
// flag 0x01 means "the header word holds the header" and 0x02 "stays".
#pragma once

#include "vm/heap.h"

namespace vylo {

class MarkCompactCollector final : public Collector {
 public:
  static void install();
  void collect() override;

 private:
  static void fixConservativeRoots();
  static void flagEveryBlock();
  static void threadRoots();
  static void computeAddresses();
  static void moveObjects();
};

}  // namespace vylo
