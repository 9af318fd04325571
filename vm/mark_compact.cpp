#include "vm/mark_compact.h"

#include "vm/collector_roots.h"
#include "vm/fatal.h"
#include "vm/mem_ops.h"
#include "vm/references.h"

namespace vylo {

namespace {

MarkCompactCollector theCompactor;

constexpr uint32_t kHeaderHere = obj::kMark;
constexpr uint32_t kStays = obj::kStays;

// A half-threaded heap cannot be recovered from.
void check(bool condition, const char* what) {
  if (!condition) fatalError(what);
}

uint32_t& headerWord(ObjectHeader* o) { return o->hashAndFlags; }

bool stays(ObjectHeader* o) { return (headerWord(o) & kStays) != 0; }

// Chains the slot into its object's header word when the object may move.
void threadSlot(ObjectHeader** slot) {
  ObjectHeader* target = *slot;
  if (target == nullptr || !Heap::contains(target)) return;
  // A threaded header word reads as a slot address: bits 0 and 1 clear.
  if (stays(target)) return;
  *reinterpret_cast<uint32_t*>(slot) = headerWord(target);
  headerWord(target) = reinterpret_cast<uint32_t>(slot);
}

// Writes the object's new address into every slot of its chain and puts
// its header back.
void unthread(ObjectHeader* o, uint32_t newAddress) {
  uint32_t word = headerWord(o);
  if ((word & kHeaderHere) != 0) return;
  while ((word & kHeaderHere) == 0) {
    auto* slot = reinterpret_cast<uint32_t*>(word);
    word = *slot;
    *slot = newAddress;
  }
  check((word & kStays) == 0, "compaction: a threaded object is fixed");
  headerWord(o) = word;
}

ObjectHeader** cleanupLink(ObjectHeader* o) {
  return reinterpret_cast<ObjectHeader**>(reinterpret_cast<uint8_t*>(o) + Heap::cleanupLinkOffset(o));
}

// The object's own slots; the hidden cleanup link was threaded with the list.
void threadObjectSlots(ObjectHeader* o) {
  if (!isLockTableIndex(o->lock)) threadSlot(reinterpret_cast<ObjectHeader**>(&o->lock));
  forEachReferenceSlot(o, [](ObjectHeader** slot) { threadSlot(slot); });
}

template <typename Visit>
void forEachBlock(Visit visit) {
  HeapChunk* chunk = Heap::firstChunk();
  uint32_t end = chunk->start + chunk->size;
  for (uint32_t at = chunk->start; at < end;) {
    auto* o = reinterpret_cast<ObjectHeader*>(at);
    bool isFree = Heap::isFreeBlock(o);
    uint32_t bytes = isFree ? reinterpret_cast<FreeBlock*>(at)->size : Heap::roundUp(objectSize(o));
    visit(o, bytes, isFree);
    at += bytes;
  }
}

}  // namespace

void MarkCompactCollector::install() { Heap::registerCompactor(&theCompactor); }

void MarkCompactCollector::collect() {
  fixConservativeRoots();
  flagEveryBlock();
  threadRoots();
  computeAddresses();
  moveObjects();
}

void MarkCompactCollector::fixConservativeRoots() {
  CollectorRoots::forEachCandidate(
      [](uint32_t word, void*) {
        auto* o = reinterpret_cast<ObjectHeader*>(word);
        if (Heap::isAllocationStart(o) && !Heap::isFreeBlock(o)) headerWord(o) |= kStays;
      },
      nullptr);
}

void MarkCompactCollector::flagEveryBlock() {
  forEachBlock([](ObjectHeader* o, uint32_t, bool isFree) {
    if (isFree) {
      headerWord(o) |= kHeaderHere;
      return;
    }
    check((headerWord(o) & kHeaderHere) == 0, "compaction: an object is marked at the start");
    headerWord(o) |= kHeaderHere;
    if ((headerWord(o) & 0xf0) != 0) headerWord(o) |= kStays;
  });
}

void MarkCompactCollector::threadRoots() {
  // The cleanup list: each link is read before its slot is threaded.
  ObjectHeader** slot = Heap::cleanupListHeadSlot();
  while (ObjectHeader* next = *slot) {
    threadSlot(slot);
    slot = cleanupLink(next);
  }
  threadSlot(References::headSlot());
  CollectorRoots::forEachExactRoot([](ObjectHeader** root, void*) { threadSlot(root); }, nullptr);
}

// Pass 1: new addresses for the chains of slots below each object and the
// roots; the object's own slots join the chains of what they name; the
// bitmap gets the new starts.
void MarkCompactCollector::computeAddresses() {
  Heap::clearAllocationBitmap();
  uint32_t destination = Heap::firstChunk()->start;
  forEachBlock([&](ObjectHeader* o, uint32_t bytes, bool isFree) {
    if (isFree) return;
    auto at = reinterpret_cast<uint32_t>(o);
    if (stays(o)) destination = at;
    unthread(o, destination);
    threadObjectSlots(o);
    Heap::markAllocated(reinterpret_cast<void*>(destination));
    destination += bytes;
  });
}

// Pass 2: the chains of slots above each object get its new address, then
// the object moves down; the gaps below fixed objects and the space above
// the last object become the free list.
void MarkCompactCollector::moveObjects() {
  HeapChunk* chunk = Heap::firstChunk();
  FreeListBuilder freeList;
  uint32_t destination = chunk->start;
  uint32_t inUse = 0;
  forEachBlock([&](ObjectHeader* o, uint32_t bytes, bool isFree) {
    if (isFree) return;
    auto at = reinterpret_cast<uint32_t>(o);
    if (stays(o)) {
      freeList.add(destination, at);
      destination = at;
    }
    unthread(o, destination);
    headerWord(o) &= ~(kHeaderHere | kStays);
    check(destination <= at, "compaction: an object would move up");
    if (destination != at) MemOps::copyForward(o, reinterpret_cast<void*>(destination), bytes);
    inUse += bytes;
    destination += bytes;
  });
  freeList.add(destination, chunk->start + chunk->size);
  freeList.install(inUse);
}

}  // namespace vylo
