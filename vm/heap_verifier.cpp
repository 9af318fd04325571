/*
 * Compares the heap's structures with each other: blocks with the allocation bitmap, the free list
 * with the byte counters, slots and roots with live object starts. verify runs check, which takes
 * four passes in a fixed order and reports the first broken rule as text. The pinned addresses are
 * the one piece of state kept between calls: notePinned fills them before a compaction, and the
 * next check that gets as far as checkPinned uses them up.
 */
#include "vm/heap_verifier.h"

#include <cstdio>
#include <vector>

#include "vm/collector_roots.h"
#include "vm/fatal.h"
#include "vm/heap.h"
#include "vm/references.h"

namespace vylo {

namespace {

// Plain addresses that no collector updates, which is how checkPinned can tell that an object
// moved.
std::vector<uint32_t> pinnedBefore;

constexpr uint32_t kCollectorFlags = obj::kMark | obj::kStays;

// Null and addresses outside the heap pass without being read. Inside it, the value must have a
// bitmap bit and must not be a free block, so a stale reference to reclaimed memory fails.
bool validTarget(uint32_t value) {
  if (value == 0 || !Heap::contains(reinterpret_cast<void*>(value))) return true;
  return Heap::isAllocationStart(reinterpret_cast<void*>(value)) && !Heap::isFreeBlock(reinterpret_cast<void*>(value));
}

// The two numbers need not be an address and its content: the total checks pass both totals, so 3
// bits against 2 objects reads "(at 0x00000003: 0x00000002)".
std::string describe(const char* rule, uint32_t where, uint32_t value) {
  char text[160];
  std::snprintf(text, sizeof text, "%s (at 0x%08x: 0x%08x)", rule, where, value);
  return text;
}

// The slot visitor has no early stop, so after the first failure the remaining slots are still
// visited but no longer tested.
std::string checkSlots(ObjectHeader* object) {
  std::string broken;
  auto check = [&](ObjectHeader** slot) {
    auto value = reinterpret_cast<uint32_t>(*slot);
    if (broken.empty() && !validTarget(value)) {
      broken = describe("a reference slot names no live object", reinterpret_cast<uint32_t>(slot), value);
    }
  };
  forEachReferenceSlot(object, check);
  // A lock word is either an index into the lock table or a reference; testing an index as an
  // address would give false reports.
  if (!isLockTableIndex(object->lock)) check(reinterpret_cast<ObjectHeader**>(&object->lock));
  // The flag is tested first because the link's offset has a meaning only for objects of cleanup
  // classes.
  if ((object->vtable->klass->flags & cls::kCleanup) != 0) {
    check(reinterpret_cast<ObjectHeader**>(reinterpret_cast<uint8_t*>(object) + Heap::cleanupLinkOffset(object)));
  }
  return broken;
}

std::string checkBlocks() {
  std::string broken;
  uint32_t objects = 0;
  uint32_t objectBytes = 0;
  bool walkable = Heap::walk([&](uint32_t at, uint32_t bytes, bool isFree) {
    // The walk goes on after a failure, so this keeps the first finding. The totals are then
    // incomplete, which does no harm because broken is returned before they are compared.
    if (!broken.empty()) return;
    bool started = Heap::isAllocationStart(reinterpret_cast<void*>(at));
    if (isFree) {
      if (started) broken = describe("a free block has a bitmap bit", at, bytes);
      return;
    }
    auto* object = reinterpret_cast<ObjectHeader*>(at);
    objects++;
    objectBytes += bytes;
    // The slots are followed only once the object's own bit and flags are right.
    if (!started) broken = describe("an object has no bitmap bit", at, bytes);
    else if ((object->hashAndFlags & kCollectorFlags) != 0) broken = describe("an object kept a collector flag", at, object->hashAndFlags);
    else broken = checkSlots(object);
  });
  if (!walkable) return "a block is neither an object nor a free block";
  if (!broken.empty()) return broken;
  // Every object's bit is set; so the bitmap has no other bits when the counts agree.
  const ArrayObject* bitmap = Heap::bitmapArray();
  uint32_t bits = 0;
  for (int32_t i = 0; i < bitmap->length; i++) {
    const uint32_t word = arrayData<uint32_t>(bitmap)[i];
    if (word != 0) bits += __builtin_popcount(word);  // most of a roomy heap's bitmap is empty
  }
  if (bits != objects) return describe("the bitmap has bits where no object starts", bits, objects);
  // The walk's total is independent of the running counter, so a missed update in allocation or
  // sweeping shows up here.
  if (objectBytes != Heap::bytesInUse()) return describe("bytes in use differ from the objects' sizes", Heap::bytesInUse(), objectBytes);
  return "";
}

// Each block must start beyond the end of the one before. After a block at 0x1000 of 0x20 bytes,
// 0x1040 passes, 0x1020 is adjacent and 0x1010 is out of order. A list that loops back also fails
// the order test, so the loop ends.
std::string checkFreeList() {
  uint32_t previousEnd = 0;
  uint32_t freeBytes = 0;
  for (FreeBlock* block = Heap::freeListHead(); block != Heap::freeListEnd(); block = block->next) {
    auto at = reinterpret_cast<uint32_t>(block);
    // Must come before size or next is read, since a bad pointer here could lead anywhere.
    if (block == nullptr || !Heap::contains(block) || !Heap::isFreeBlock(block)) return describe("the free list holds a non-block", at, 0);
    if (at < previousEnd) return describe("the free list is not in address order", at, previousEnd);
    if (at == previousEnd) return describe("two free blocks are adjacent", at, previousEnd);
    previousEnd = at + block->size;
    freeBytes += block->size;
  }
  if (freeBytes != Heap::freeMemory()) return describe("the free list's bytes differ from the free memory", freeBytes, Heap::freeMemory());
  return "";
}

std::string checkRoots() {
  std::string broken;
  auto check = [&broken](ObjectHeader** slot) {
    auto value = reinterpret_cast<uint32_t>(*slot);
    if (broken.empty() && !validTarget(value)) {
      broken = describe("a kernel root names no live object", reinterpret_cast<uint32_t>(slot), value);
    }
  };
  CollectorRoots::forEachExactRoot([](ObjectHeader** slot, void* context) { (*static_cast<decltype(check)*>(context))(slot); },
                                   &check);
  // The head comes back by value, so a local gives check a slot to look at; a failure then reports
  // the address of this local.
  ObjectHeader* cleanupHead = Heap::cleanupListHead();
  check(&cleanupHead);
  check(References::headSlot());
  return broken;
}

// Once, after the compaction that followed notePinned.
std::string checkPinned() {
  // The swap empties the note, so each one is checked once and a check without a new notePinned
  // passes here.
  std::vector<uint32_t> pinned;
  pinned.swap(pinnedBefore);
  for (uint32_t at : pinned) {
    const auto* object = reinterpret_cast<const ObjectHeader*>(at);
    // The bitmap is asked first, so the flags are read only where an object starts.
    if (!Heap::isAllocationStart(object) || (object->hashAndFlags & obj::kPinned) == 0) {
      return describe("a pinned object moved", at, 0);
    }
  }
  return "";
}

}  // namespace

void HeapVerifier::notePinned() {
  // Drops a note that no check has used, for instance because an earlier pass failed.
  pinnedBefore.clear();
  Heap::walk([](uint32_t at, uint32_t, bool isFree) {
    if (!isFree && (reinterpret_cast<ObjectHeader*>(at)->hashAndFlags & 0xf0) != 0) pinnedBefore.push_back(at);
  });
}

std::string HeapVerifier::check() {
  // Without a first chunk there is no heap to walk.
  if (Heap::firstChunk() == nullptr) return "";
  // checkBlocks goes first because the later passes rely on the bitmap and the block layout it has
  // compared.
  for (auto part : {&checkBlocks, &checkFreeList, &checkRoots, &checkPinned}) {
    std::string broken = part();
    if (!broken.empty()) return broken;
  }
  return "";
}

void HeapVerifier::verify(const char* when) {
  std::string broken = check();
  if (broken.empty()) return;
  broken = "heap verifier, " + std::string(when) + ": " + broken;
  fatalError(broken.c_str());
}

}  // namespace vylo
