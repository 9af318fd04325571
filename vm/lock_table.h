// LockTable: the lock values of ROM objects, whose lock words cannot be written.
// An odd lock word 2*i+1 names entry i here, which holds what the word would
// hold (0, a thin-locking VMThread or a Monitor). Entry 0 is shared by every
// ROM object that is neither a class descriptor nor a string constant.
#pragma once

#include <cstdint>

#include "vm/heap.h"

namespace vylo {

class LockTable {
 public:
  // Entries from the ROM image's lock-table size (root slot 23), all free.
  static void reset(uint32_t entries);
  static uint32_t size() { return size_; }
  // The entry an odd lock word names; fatal when out of the table.
  static uint32_t* entryFor(uint32_t lockWord);
  static void visitRoots(Heap::RootVisitor visit, void* context);

 private:
  static uint32_t* entries_;
  static uint32_t size_;
};

}  // namespace vylo
