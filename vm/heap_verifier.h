// HeapVerifier: checks the heap between collections (stress mode, debug
// builds, tests). The rules:
//  - every block is an object or a free block, and the allocation bitmap
//    has a bit exactly at each object's start;
//  - no object keeps a collector flag (0x01, 0x02), and pinned objects are
//    where they were before the last compaction;
//  - every reference slot (fields, reference elements, lock words, cleanup
//    links, the kernel's variables and the reference statics) is null,
//    outside the heap or the start of a live object;
//  - the free list is in address order with no two blocks adjacent, and the
//    bytes in use are the objects' sizes.
#pragma once

#include <string>

namespace vylo {

class HeapVerifier {
 public:
  // Stops the VM, naming the broken rule and `when`, if one is broken.
  static void verify(const char* when);
  // The first broken rule, or empty.
  static std::string check();
  // Remembers where the pinned objects are (before a compaction).
  static void notePinned();
};

}  // namespace vylo
