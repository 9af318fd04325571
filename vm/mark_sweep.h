// MarkSweepCollector: the heap's collector. It never moves an object.
// A collection marks from the roots (CollectorRoots: conservative stack and
// native-call words, exact statics and kernel variables), clears the weak
// references whose referent died, calls Cleanup.finalize once on every dead
// object of a cleanup class, and sweeps the heap into a fresh address-ordered
// free list in which adjacent free granules form one block.
#pragma once

#include <cstdint>

#include "vm/heap.h"

namespace vylo {

class MarkSweepCollector final : public Collector {
 public:
  // Registers the one collector with the heap (VM start).
  static void install();
  void collect() override;
  // Shutdown: every object still on the cleanup list gets its finalize.
  void cleanup() override;

 private:
  static void markRoots();
  static void finalizeDead();
  static void sweep();
};

}  // namespace vylo
