/*
 * Holds the lock words of ROM objects in a separate writable array, where a zero entry is free and
 * the others are shown to the collector as roots.
 */
#include "vm/lock_table.h"

#include "vm/fatal.h"

namespace vylo {

uint32_t* LockTable::entries_ = nullptr;
uint32_t LockTable::size_ = 0;

// Any pointer obtained from entryFor is invalid after this.
void LockTable::reset(uint32_t entries) {
  delete[] entries_;
  entries_ = entries != 0 ? new uint32_t[entries]() : nullptr;
  size_ = entries;
}

uint32_t* LockTable::entryFor(uint32_t lockWord) {
  uint32_t i = lockTableEntry(lockWord);
  if (i >= size_) fatalError("lock word names no lock-table entry");
  return &entries_[i];
}

void LockTable::visitRoots(Heap::RootVisitor visit, void* context) {
  for (uint32_t i = 0; i < size_; i++) {
    if (entries_[i] != 0) visit(reinterpret_cast<ObjectHeader**>(&entries_[i]), context);
  }
}

}  // namespace vylo
