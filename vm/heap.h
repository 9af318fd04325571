// The Java heap: the host's heap region in 32-byte granules.
//
// Layout of a chunk: the HeapChunk record at the region's base, then from
// `start` (32-aligned) the allocation bitmap (an int array, one bit per
// granule, set where an object begins), then objects and free blocks.
// Invariants:
//  - every object starts on a granule and occupies its size rounded up to 32;
//  - a free block reads like an object to a heap walker (word 0 = its own
//    address + 16, word 3 its size), so the heap is walkable end to end;
//  - the free list ends with a permanent marker whose size (0x7fffffff)
//    stops every walk;
//  - pinned objects (header flag 0x10) come from the top of the highest
//    fitting block and never move;
//  - while an allocation region is open, its unused end is neither object
//    nor free block, and its objects' bytes are not yet in bytesInUse_:
//    closeRegion() restores the invariants above, and every walk and
//    free-list change begins with it.
// Only the VM thread allocates. Addresses may change only inside a
// collection (allocSlow, gc, runCollector): across those, keep references
// in pinned objects, native roots or the C++ stack (whose words fix the
// objects they name in place), never only as interior pointers.
// While a collection runs (cleanup calls included) nothing collects again:
// a request that does not fit fails, and what cleanup calls allocate counts
// as marked.
#pragma once

#include <cstdint>

#include "vm/known_classes.h"
#include "layout/object_layout.h"

namespace vylo {

struct FreeBlock {
  uint32_t selfPlus16;  // marks a free block to heap walkers
  uint32_t zero;
  FreeBlock* next;
  uint32_t size;    // bytes, a multiple of 32
  uint32_t bitmap;  // the chunk's bitmap (informative only)
};

struct HeapChunk {
  ObjectHeader header;  // flags 3: permanent
  uint32_t start;       // first usable address (32-aligned)
  uint32_t base;        // the region as the host gave it
  uint32_t size;        // usable bytes from start, a multiple of 32
  HeapChunk* next;
  uint8_t released;
  uint8_t releasable;
};

// A registered collector or compactor (the collectors issue provides them).
class Collector {
 public:
  virtual void collect() = 0;
  // Releases every object still on the cleanup list (shutdown).
  virtual void cleanup() {}

 protected:
  ~Collector() = default;
};

// The allocation region that compiled code's `new` bumps in assembly
// (kernel_shims.S): [top, limit) is cleared memory, free for the next
// objects; both null while no region is open. The heap's low address and
// bitmap follow, for the new object's bitmap bit.
struct AllocationRegion {
  uint8_t* top;
  uint8_t* limit;
  uint32_t heapLow;
  uint32_t* bitmap;
};

class Heap {
 public:
  static constexpr uint32_t kGranule = 32;
  static constexpr uint32_t kNoLastRequest = 0x7fffffff;
  // Small objects come from a region of up to kRegionBytes taken from a
  // free block at a time: a bump of its top, no free-list work. Requests
  // above kRegionObjectMax go to the free list.
  static constexpr uint32_t kRegionBytes = 4096;
  static constexpr uint32_t kRegionObjectMax = region::kObjectMax;

  // Makes the host's heap region the heap (the same region every run), then
  // creates the preallocated error. False when the host has no region.
  static bool initRuntime();
  // The same over a region the caller owns and keeps (tests, tools).
  static bool initRuntime(uint8_t* region, uint32_t size);
  // Adds a region; false when base is null or fewer than 32 usable bytes remain.
  static bool addChunk(uint8_t* base, uint32_t size, bool releasable);
  // Hands every releasable chunk back to the host, newest first (shutdown);
  // nothing of the heap is used afterwards.
  static void releaseChunks();
  static void cleanupAll();

  // Compiled code's allocators: they throw (OutOfMemoryError, Error for an
  // abstract class, NegativeArraySizeException).
  static ObjectHeader* newObject(ClassDescriptor* cls);
  static ArrayObject* newArray(int32_t length, ClassDescriptor* arrayClass);
  static ArrayObject* newMultiArray(int32_t length, ArrayObject* shape, ClassDescriptor* arrayClass);
  // The native code's allocators: null instead of an exception.
  static ObjectHeader* newObjectOrNull(ClassDescriptor* cls);
  static ArrayObject* newArrayOrNull(int32_t length, ClassDescriptor* arrayClass);
  static ArrayObject* newArrayOrNull(int32_t length, KnownClass arrayClass);

  // Shortens an array in place; the tail becomes a dead array the next
  // collection frees. Growing is a caller error.
  static ArrayObject* truncateArray(ArrayObject* array, int32_t newLength);
  // Copies an object graph for another application context.
  static ObjectHeader* deepCopy(ObjectHeader* object);

  // Compiled code's `new` too: it finds no region open.
  static AllocationRegion* allocationRegion() { return &region_; }
  static void pinNextAllocation() {
    closeRegion();
    pinMode_ = 1;
  }
  // Gives the open region's unused end back to the free list and counts its
  // objects' bytes as in use. Everything that walks the heap or changes
  // the free list does this first; allocating may open a region again.
  static void closeRegion() {
    if (region_.limit != nullptr) closeOpenRegion();
  }
  // Pin-all on or off; returns whether it was on.
  static bool setPinAll(bool on);

  static uint32_t freeMemory() { return totalBytes_ - bytesInUse_ - static_cast<uint32_t>(region_.top - regionStart_); }
  static uint32_t totalMemory() { return totalBytes_; }
  static uint32_t heapLow() { return heapLow_; }
  static uint32_t heapHigh() { return heapHigh_; }
  static bool contains(const void* p) {
    auto a = reinterpret_cast<uint32_t>(p);
    return a >= heapLow_ && a < heapHigh_;
  }

  static void runCollector();
  // Collects (and compacts) unless more than minFreePercent of the heap is free.
  static void gc(int minFreePercent);
  static bool collecting() { return collecting_; }
  // Stress mode: a collection and compaction before every n-th allocation
  // (0: off), each followed by the heap verifier.
  static void setStressInterval(uint32_t n) {
    closeRegion();
    stressInterval_ = n;
    stressCount_ = 0;
  }
  // Verify the heap after every collection (stress mode, debug builds).
  static void setVerifying(bool on) { verifying_ = on; }
  // One line per collection on stderr: pauses and sizes.
  static void setLogging(bool on) { logging_ = on; }
  static uint32_t collections() { return collections_; }
  // While the collector's cleanup calls run: what they allocate is marked.
  static void setMarkNewObjects(bool on) {
    closeRegion();
    markNewObjects_ = on;
  }
  static void registerCollector(Collector* c);
  static void registerCompactor(Collector* c);

  // The hidden link of the cleanup list.
  static int32_t cleanupLinkOffset(const ObjectHeader* object);
  static ObjectHeader* nextCleanup(const ObjectHeader* object);
  static ObjectHeader* cleanupListHead() { return cleanupHead_; }
  static ObjectHeader** cleanupListHeadSlot() { return &cleanupHead_; }
  static void setCleanupListHead(ObjectHeader* head) { cleanupHead_ = head; }

  static bool isAllocationStart(const void* p);
  // Visits every object and free block of the heap in address order:
  // visit(address, rounded bytes, isFree). False when the walk meets
  // something that is neither (a corrupt heap).
  template <typename Visit>
  static bool walk(Visit visit);
  static bool isArray(const ObjectHeader* object) { return isArrayVTable(object->vtable); }

  // The kernel's own references for the collectors.
  using RootVisitor = void (*)(ObjectHeader** slot, void* context);
  static void visitKernelRoots(RootVisitor visit, void* context);
  // The VM start's own variables (the main isolate), visited with them.
  using RootsOfRun = void (*)(RootVisitor visit, void* context);
  static void setRunRoots(RootsOfRun roots) { runRoots_ = roots; }

  // Preallocated, pinned: thrown when nothing can be allocated.
  static ObjectHeader* outOfMemoryError() { return outOfMemory_; }

  // For the collectors: the heap's one chunk, its bitmap and free list.
  static HeapChunk* firstChunk() { return chunks_; }
  static ArrayObject* bitmapArray() { return reinterpret_cast<ArrayObject*>(chunks_->start); }
  static void markAllocated(const void* object);
  static void clearAllocated(const void* object);
  static void clearAllocationBitmap();
  static FreeBlock* freeListEnd() { return &endMarker_; }
  static FreeBlock* freeListHead() {
    closeRegion();
    return freeHead_;
  }
  // Makes `head` (address-ordered, ended by freeListEnd()) the free list.
  static void initFreeList(FreeBlock* head, uint32_t bytesInUse);
  static uint32_t bytesInUse() {
    closeRegion();
    return bytesInUse_;
  }
  static uint32_t roundUp(uint32_t n) { return (n + kGranule - 1) & ~(kGranule - 1); }
  static bool isFreeBlock(const void* block) {
    return reinterpret_cast<const FreeBlock*>(block)->selfPlus16 == reinterpret_cast<uint32_t>(block) + 16;
  }

 private:
  friend class HeapTestAccess;
  static uint8_t* allocFast(uint32_t size);
  static uint8_t* allocFromList(uint32_t n);
  static bool openRegion(uint32_t n);
  static void closeOpenRegion();
  static uint8_t* allocSlow(uint32_t size);
  static uint8_t* allocate(uint32_t size);
  static void beginCollection();
  static void sweep();
  static void compact();
  static void endCollection();
  static void fullCollection();
  static ObjectHeader* makeInstance(ClassDescriptor* cls);
  static ArrayObject* makeArray(int32_t length, ClassDescriptor* arrayClass);
  static bool preallocate();
  static bool arrayTooLarge(int32_t length, ClassDescriptor* arrayClass);
  static void registerCleanup(ObjectHeader* object);
  static void visitDeepCopyRoots(RootVisitor visit, void* context);
  static void reset();

  static AllocationRegion region_ asm("vylo_heap_region");
  static uint8_t* regionStart_;    // the region's first object
  static FreeBlock** regionLink_;  // the link that named the region's block
  static FreeBlock endMarker_;
  static FreeBlock* freeHead_;
  static FreeBlock** rover_;
  static uint32_t lastRequest_;
  static int32_t pinMode_;  // 0 normal, 1 the next allocation pinned, -1 all pinned
  static uint32_t bytesInUse_;  // outside the open region
  static uint32_t totalBytes_;
  static uint32_t failedRequest_;
  static inline uint32_t& heapLow_ = region_.heapLow;
  static uint32_t heapHigh_;
  static inline uint32_t*& bitmap_ = region_.bitmap;
  static HeapChunk* chunks_;
  static Collector* collector_;
  static Collector* compactor_;
  static ObjectHeader* cleanupHead_;
  static ObjectHeader* outOfMemory_;
  static RootsOfRun runRoots_;
  static bool collecting_;
  static bool markNewObjects_;
  static bool verifying_;
  static bool logging_;
  static uint32_t stressInterval_;
  static uint32_t stressCount_;
  static uint32_t collections_;
};

// Builds a new free list in address order (the collectors' last passes).
class FreeListBuilder {
 public:
  // Lays a free block over [from, to) when that holds a granule or more.
  void add(uint32_t from, uint32_t to);
  // Makes the blocks added the heap's free list.
  void install(uint32_t bytesInUse) { Heap::initFreeList(head_, bytesInUse); }

 private:
  FreeBlock* head_ = Heap::freeListEnd();
  FreeBlock** tail_ = &head_;
};

template <typename Visit>
bool Heap::walk(Visit visit) {
  closeRegion();
  for (HeapChunk* chunk = chunks_; chunk != nullptr; chunk = chunk->next) {
    uint32_t end = chunk->start + chunk->size;
    for (uint32_t at = chunk->start; at < end;) {
      const auto* block = reinterpret_cast<const FreeBlock*>(at);
      bool isFree = block->selfPlus16 == at + 16;
      const auto* object = reinterpret_cast<const ObjectHeader*>(at);
      if (!isFree && object->vtable == nullptr) return false;
      uint32_t bytes = isFree ? block->size : roundUp(objectSize(object));
      if (bytes == 0 || bytes > end - at) return false;
      visit(at, bytes, isFree);
      at += bytes;
    }
  }
  return true;
}

}  // namespace vylo
