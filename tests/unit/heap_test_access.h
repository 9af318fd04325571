// What tests read or set of the heap behind its interface.
#pragma once

#include "vm/heap.h"

namespace vylo {

class HeapTestAccess {
 public:
  static int pinMode() { return Heap::pinMode_; }
  // Puts other collectors in place of the registered ones (null: none).
  static void replaceCollectors(Collector* collector, Collector* compactor) {
    Heap::collector_ = collector;
    Heap::compactor_ = compactor;
  }
};

}  // namespace vylo
