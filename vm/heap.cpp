#include "vm/heap.h"

#include <cstddef>
#include <cstring>

#include "classes/class_registry.h"
#include "vm/asm_constants.h"
#include "vm/async_call.h"
#include "vm/backtrace.h"
#include "vm/fatal.h"
#include "vm/kni.h"
#include "vm/host_heap_region.h"
#include "vm/lock_table.h"
#include "vm/mem_ops.h"
#include "vm/native_call_state.h"
#include "vm/references.h"
#include "vm/scheduler.h"
#include "vm/stack_limit.h"
#include "vm/throw.h"

static_assert(offsetof(vylo::ClassDescriptor, flags) == VYLO_CLASS_FLAGS);
static_assert(offsetof(vylo::ClassDescriptor, instanceSize) == VYLO_CLASS_INSTANCE_SIZE);
static_assert(offsetof(vylo::ClassDescriptor, vtable) == VYLO_CLASS_VTABLE);
static_assert(VYLO_CLASS_NEW_IN_CXX == (vylo::cls::kInterface | vylo::cls::kAbstract | vylo::cls::kCleanup));
static_assert(VYLO_CLASS_THROWABLE == vylo::cls::kThrowable);
static_assert(offsetof(vylo::AllocationRegion, top) == VYLO_REGION_TOP && VYLO_REGION_TOP == vylo::region::kTop);
static_assert(VYLO_REGION_LIMIT == vylo::region::kLimit && VYLO_REGION_HEAP_LOW == vylo::region::kHeapLow &&
              VYLO_REGION_BITMAP == vylo::region::kBitmap);
static_assert(offsetof(vylo::AllocationRegion, limit) == VYLO_REGION_LIMIT);
static_assert(offsetof(vylo::AllocationRegion, heapLow) == VYLO_REGION_HEAP_LOW);
static_assert(offsetof(vylo::AllocationRegion, bitmap) == VYLO_REGION_BITMAP);
static_assert(vylo::Heap::kRegionObjectMax == VYLO_REGION_OBJECT_MAX);
static_assert(vylo::Heap::kGranule == 32);
static_assert(vylo::vt::kSizeWord == VYLO_VTABLE_SIZE_WORD && vylo::vt::kShiftMask == VYLO_VTABLE_SHIFT_MASK);
static_assert(vylo::array::kLength == VYLO_ARRAY_LENGTH && vylo::array::kData == VYLO_ARRAY_DATA);

namespace vylo {

AllocationRegion Heap::region_ = {nullptr, nullptr, 0xffffffff, nullptr};
uint8_t* Heap::regionStart_ = nullptr;
FreeBlock** Heap::regionLink_ = nullptr;
FreeBlock Heap::endMarker_ = {0, 0, nullptr, Heap::kNoLastRequest, 0};
FreeBlock* Heap::freeHead_ = &Heap::endMarker_;
FreeBlock** Heap::rover_ = &Heap::freeHead_;
uint32_t Heap::lastRequest_ = Heap::kNoLastRequest;
int32_t Heap::pinMode_ = 0;
uint32_t Heap::bytesInUse_ = 0;
uint32_t Heap::totalBytes_ = 0;
uint32_t Heap::failedRequest_ = 0;
bool Heap::markNewObjects_ = false;
uint32_t Heap::stressInterval_ = 0;
uint32_t Heap::heapHigh_ = 0;
HeapChunk* Heap::chunks_ = nullptr;
Collector* Heap::collector_ = nullptr;
Collector* Heap::compactor_ = nullptr;
ObjectHeader* Heap::cleanupHead_ = nullptr;
ObjectHeader* Heap::outOfMemory_ = nullptr;
Heap::RootsOfRun Heap::runRoots_ = nullptr;
bool Heap::collecting_ = false;
#ifdef NDEBUG
bool Heap::verifying_ = false;
#else
bool Heap::verifying_ = true;
#endif
bool Heap::logging_ = false;
uint32_t Heap::stressCount_ = 0;
uint32_t Heap::collections_ = 0;

// ---------------------------------------------------------------- set-up

void Heap::reset() {
  Backtrace::forget();
  region_.top = region_.limit = nullptr;
  regionStart_ = nullptr;
  regionLink_ = nullptr;
  freeHead_ = &endMarker_;
  rover_ = &freeHead_;
  lastRequest_ = kNoLastRequest;
  pinMode_ = 0;
  bytesInUse_ = totalBytes_ = failedRequest_ = 0;
  heapLow_ = 0xffffffff;
  heapHigh_ = 0;
  bitmap_ = nullptr;
  chunks_ = nullptr;
  collector_ = compactor_ = nullptr;
  cleanupHead_ = nullptr;
  outOfMemory_ = nullptr;
  collecting_ = false;
  markNewObjects_ = false;
  stressInterval_ = 0;
  stressCount_ = 0;
  References::reset();
}

bool Heap::initRuntime() {
  reset();
  void* base = nullptr;
  int32_t size = 0;  // the host's region, whole
  Vylo_getHeapRegion(&base, &size);
  return addChunk(static_cast<uint8_t*>(base), static_cast<uint32_t>(size), true) && preallocate();
}

bool Heap::initRuntime(uint8_t* region, uint32_t size) {
  reset();
  return addChunk(region, size, false) && preallocate();
}

bool Heap::preallocate() {
  pinNextAllocation();
  outOfMemory_ = newObjectOrNull(KnownClasses::get(KnownClass::OutOfMemoryError));
  if (outOfMemory_ == nullptr) fatalError("heap too small for the preallocated errors");
  return true;
}

bool Heap::addChunk(uint8_t* base, uint32_t size, bool releasable) {
  if (base == nullptr) return false;
  // One bitmap covers the heap: further regions would need their own.
  VYLO_ASSERT(chunks_ == nullptr);
  uint32_t record = (reinterpret_cast<uint32_t>(base) + 3) & ~3u;
  uint32_t start = roundUp(record + sizeof(HeapChunk));
  uint32_t end = reinterpret_cast<uint32_t>(base) + size;
  if (end < start || end - start < kGranule) return false;
  uint32_t usable = (end - start) & ~(kGranule - 1);
  uint32_t bitmapWords = (usable + 1023) / 1024;
  uint32_t bitmapBytes = roundUp(array::kHeaderSize + bitmapWords * 4);
  if (bitmapBytes + kGranule > usable) return false;

  auto* chunk = reinterpret_cast<HeapChunk*>(record);
  std::memset(chunk, 0, sizeof(HeapChunk));
  chunk->header.hashAndFlags = obj::kPermanent;
  chunk->start = start;
  chunk->base = reinterpret_cast<uint32_t>(base);
  chunk->size = usable;
  chunk->releasable = releasable ? 1 : 0;
  chunk->next = chunks_;
  chunks_ = chunk;
  if (start < heapLow_) heapLow_ = start;
  if (start > heapHigh_) heapHigh_ = start + usable;
  totalBytes_ += usable;

  // The bitmap: an int array at start, its own granule marked.
  auto* bitmap = reinterpret_cast<ArrayObject*>(start);
  MemOps::zeroFill(bitmap, bitmapBytes);
  bitmap->header.vtable = KnownClasses::get(KnownClass::IntArray)->vtable;
  bitmap->header.hashAndFlags = obj::kPinned;
  bitmap->length = static_cast<int32_t>(bitmapWords);
  bitmap_ = arrayData<uint32_t>(bitmap);
  bitmap_[0] = 1;
  bytesInUse_ += bitmapBytes;

  auto* block = reinterpret_cast<FreeBlock*>(start + bitmapBytes);
  block->selfPlus16 = reinterpret_cast<uint32_t>(block) + 16;
  block->zero = 0;
  block->size = usable - bitmapBytes;
  block->bitmap = reinterpret_cast<uint32_t>(bitmap);
  block->next = freeHead_;
  freeHead_ = block;
  lastRequest_ = kNoLastRequest;
  return true;
}

void Heap::releaseChunks() {
  // The native-call state may lie in the heap: nothing may push on it now.
  NativeCalls::deactivate();
  while (chunks_ != nullptr) {
    HeapChunk* chunk = chunks_;
    chunks_ = chunk->next;
    if (chunk->releasable && !chunk->released) {
      chunk->released = 1;
      Vylo_releaseHeapRegion(reinterpret_cast<void*>(chunk->base),
                             static_cast<int32_t>(chunk->start + chunk->size - chunk->base));
    }
  }
  reset();
}

void Heap::cleanupAll() {
  if (collector_ == nullptr || collecting_) return;
  // Nothing collects while the last cleanup calls run.
  collecting_ = true;
  collector_->cleanup();
  collecting_ = false;
}

// ---------------------------------------------------------------- allocation

void Heap::markAllocated(const void* object) {
  uint32_t granule = (reinterpret_cast<uint32_t>(object) - heapLow_) >> 5;
  bitmap_[granule >> 5] |= 1u << (granule & 31);
}

void Heap::clearAllocated(const void* object) {
  uint32_t granule = (reinterpret_cast<uint32_t>(object) - heapLow_) >> 5;
  bitmap_[granule >> 5] &= ~(1u << (granule & 31));
}

void Heap::clearAllocationBitmap() {
  MemOps::zeroFill(bitmap_, static_cast<uint32_t>(bitmapArray()->length) * 4);
}

bool Heap::isAllocationStart(const void* p) {
  if (!contains(p) || (reinterpret_cast<uint32_t>(p) & (kGranule - 1)) != 0) return false;
  uint32_t granule = (reinterpret_cast<uint32_t>(p) - heapLow_) >> 5;
  return (bitmap_[granule >> 5] >> (granule & 31)) & 1;
}

// Clears an object but its first word. Most objects are one or two granules,
// cleared without a call.
static inline void zeroAfterFirstWord(uint8_t* object, uint32_t n) {
  static_assert(Heap::kGranule == 32);
  auto* w = reinterpret_cast<uint32_t*>(object);
  if (n > 2 * Heap::kGranule) {
    MemOps::zeroFill(object + 4, n - 4);
    return;
  }
  w[1] = w[2] = w[3] = w[4] = w[5] = w[6] = w[7] = 0;
  if (n == 2 * Heap::kGranule) w[8] = w[9] = w[10] = w[11] = w[12] = w[13] = w[14] = w[15] = 0;
}

// ---------------------------------------------------------------- the region

// Takes the first n bytes of the block *link names: an exact fit leaves the
// list, else the rest becomes a free block in its place.
static void takeFront(FreeBlock** link, uint32_t n) {
  FreeBlock* block = *link;
  if (block->size == n) {
    *link = block->next;
    return;
  }
  auto* rest = reinterpret_cast<FreeBlock*>(reinterpret_cast<uint8_t*>(block) + n);
  rest->selfPlus16 = reinterpret_cast<uint32_t>(rest) + 16;
  rest->zero = 0;
  rest->next = block->next;
  rest->size = block->size - n;
  rest->bitmap = block->bitmap;
  *link = rest;
}

// Takes a region from the first block that holds n bytes (next fit from the
// rover, as the list's own allocations): the whole block if it is small,
// else its first kRegionBytes, the rest left as a free block in its place.
bool Heap::openRegion(uint32_t n) {
  FreeBlock** link = n < lastRequest_ ? &freeHead_ : rover_;
  FreeBlock* block;
  while ((block = *link)->size < n) link = &block->next;
  if (block == &endMarker_) return false;
  lastRequest_ = n;
  uint32_t take = block->size <= kRegionBytes ? block->size : kRegionBytes;
  auto* start = reinterpret_cast<uint8_t*>(block);
  takeFront(link, take);
  rover_ = link;
  regionLink_ = link;
  regionStart_ = start;
  MemOps::zeroFill(start, take);
  region_.top = start;
  region_.limit = start + take;
  return true;
}

// Nothing changed the free list while the region was open, so the link
// that named its block names what followed the region then: the block's
// rest (which the unused end joins) or the next block.
void Heap::closeOpenRegion() {
  uint8_t* top = region_.top;
  uint8_t* limit = region_.limit;
  region_.top = region_.limit = nullptr;
  bytesInUse_ += static_cast<uint32_t>(top - regionStart_);
  regionStart_ = nullptr;
  if (top == limit) return;
  FreeBlock* after = *regionLink_;
  auto* unused = reinterpret_cast<FreeBlock*>(top);
  unused->selfPlus16 = reinterpret_cast<uint32_t>(unused) + 16;
  unused->zero = 0;
  unused->bitmap = reinterpret_cast<uint32_t>(bitmapArray());
  if (reinterpret_cast<uint8_t*>(after) == limit) {
    unused->next = after->next;
    unused->size = static_cast<uint32_t>(limit - top) + after->size;
  } else {
    unused->next = after;
    unused->size = static_cast<uint32_t>(limit - top);
  }
  *regionLink_ = unused;
}

// ---------------------------------------------------------------- allocation

uint8_t* Heap::allocFast(uint32_t size) {
  uint32_t n = roundUp(size);
  if (pinMode_ == 0) {
    bool fits = n <= static_cast<uint32_t>(region_.limit - region_.top);
    if (!fits && n <= kRegionObjectMax && !markNewObjects_ && stressInterval_ == 0 && !collecting_) {
      closeRegion();
      fits = openRegion(n);
    }
    if (fits) {
      uint8_t* object = region_.top;
      region_.top += n;
      markAllocated(object);
      return object;
    }
  }
  closeRegion();
  return allocFromList(n);
}

// Larger requests, pinned ones and those while the heap is under test or
// collection: the free list itself, each object's bitmap bit set at once.
uint8_t* Heap::allocFromList(uint32_t n) {
  FreeBlock** link;
  FreeBlock* block;
  if (pinMode_ == 0) {
    // Next fit while requests do not shrink: successive objects stay together.
    link = n < lastRequest_ ? &freeHead_ : rover_;
    while ((block = *link)->size < n) link = &block->next;
    lastRequest_ = n;
  } else {
    // Pinned: the highest fitting block, whose top the object takes.
    link = nullptr;
    for (FreeBlock** l = &freeHead_; *l != &endMarker_; l = &(*l)->next) {
      if ((*l)->size >= n) link = l;
    }
    block = link != nullptr ? *link : &endMarker_;
    lastRequest_ = kNoLastRequest;
  }
  if (block == &endMarker_) {
    lastRequest_ = kNoLastRequest;
    failedRequest_ = n;
    return nullptr;
  }

  uint8_t* object;
  if (pinMode_ == 0) {
    object = reinterpret_cast<uint8_t*>(block);
    takeFront(link, n);
    rover_ = link;
  } else {
    object = reinterpret_cast<uint8_t*>(block) + block->size - n;
    if (block->size == n) {
      *link = block->next;
    } else {
      block->size -= n;
    }
  }

  markAllocated(object);
  bytesInUse_ += n;
  zeroAfterFirstWord(object, n);
  auto* header = reinterpret_cast<ObjectHeader*>(object);
  if (pinMode_ == 1) {
    pinMode_ = 0;
    header->hashAndFlags = obj::kPinned;
  }
  // Made by a cleanup call during a collection: the sweep must keep it.
  if (markNewObjects_) header->hashAndFlags |= obj::kMark;
  return object;
}

uint8_t* Heap::allocate(uint32_t size) {
  if (stressInterval_ != 0 && !collecting_ && ++stressCount_ >= stressInterval_) {
    stressCount_ = 0;
    fullCollection();
  }
  uint8_t* object = allocFast(size);
  return object != nullptr ? object : allocSlow(size);
}

ObjectHeader* Heap::makeInstance(ClassDescriptor* cls) {
  uint8_t* memory = allocate(static_cast<uint32_t>(cls->instanceSize));
  if (memory == nullptr) return nullptr;
  auto* object = reinterpret_cast<ObjectHeader*>(memory);
  object->vtable = cls->vtable;
  return object;
}

bool Heap::arrayTooLarge(int32_t length, ClassDescriptor* arrayClass) {
  int shift = vtableSizeWord(arrayClass->vtable) & vt::kShiftMask;
  if (length >= array::maxLength(shift)) return true;
  uint32_t bytes = (static_cast<uint32_t>(length) << shift) + array::kHeaderSize;
  return bytes > totalBytes_;
}

ArrayObject* Heap::makeArray(int32_t length, ClassDescriptor* arrayClass) {
  int shift = vtableSizeWord(arrayClass->vtable) & vt::kShiftMask;
  uint8_t* memory = allocate((static_cast<uint32_t>(length) << shift) + array::kHeaderSize);
  if (memory == nullptr) return nullptr;
  auto* a = reinterpret_cast<ArrayObject*>(memory);
  a->header.vtable = arrayClass->vtable;
  a->length = length;
  return a;
}

ObjectHeader* Heap::newObject(ClassDescriptor* cls) {
  // The common case first: a plain class, no stress collections.
  if ((cls->flags & (cls::kInterface | cls::kAbstract | cls::kThrowable | cls::kCleanup)) == 0 &&
      stressInterval_ == 0) {
    if (uint8_t* memory = allocFast(static_cast<uint32_t>(cls->instanceSize))) {
      auto* object = reinterpret_cast<ObjectHeader*>(memory);
      object->vtable = cls->vtable;
      return object;
    }
  }
  if ((cls->flags & (cls::kInterface | cls::kAbstract)) != 0) {
    pinMode_ = 0;
    Throw::raise(KnownClass::Error);
  }
  ObjectHeader* object = makeInstance(cls);
  if (object == nullptr) Throw::athrow(outOfMemory_);
  if ((cls->flags & cls::kThrowable) != 0) object = Backtrace::recordAtCurrentRecord(object);
  if ((cls->flags & cls::kCleanup) != 0) registerCleanup(object);
  return object;
}

ObjectHeader* Heap::newObjectOrNull(ClassDescriptor* cls) { return makeInstance(cls); }

ArrayObject* Heap::newArray(int32_t length, ClassDescriptor* arrayClass) {
  if (length < 0) {
    pinMode_ = 0;
    Throw::raise(KnownClass::NegativeArraySizeException);
  }
  if (arrayTooLarge(length, arrayClass)) {
    pinMode_ = 0;
    Throw::raise(KnownClass::OutOfMemoryError);
  }
  ArrayObject* a = makeArray(length, arrayClass);
  if (a == nullptr) Throw::athrow(outOfMemory_);
  return a;
}

ArrayObject* Heap::newArrayOrNull(int32_t length, ClassDescriptor* arrayClass) {
  if (length < 0 || arrayTooLarge(length, arrayClass)) {
    pinMode_ = 0;
    return nullptr;
  }
  return makeArray(length, arrayClass);
}

ArrayObject* Heap::newArrayOrNull(int32_t length, KnownClass arrayClass) {
  return newArrayOrNull(length, KnownClasses::get(arrayClass));
}

// ---------------------------------------------------------------- multi-arrays

// Compiled code builds a multi-array from the innermost level out: each call
// wraps `shape` in `length` elements, element 0 the shape itself and every
// other one a fresh array of the same shape. The shape's levels are the
// chain shape, shape[0], shape[0][0], ... for as long as a level holds
// references, is not empty and its element 0 is set.
//
// The fresh arrays are built depth first without recursion, so a fixed
// number of native roots serves every depth up to the 255 dimensions a class
// file may ask for: the arrays on the way down sit in a scratch Object[]
// (the collectors keep its elements up to date), the class, length and next
// index of each level in a scratch int[].

namespace {
constexpr int kLevelClass = 0;
constexpr int kLevelLength = 1;
constexpr int kLevelNext = 2;
constexpr int kLevelWords = 3;

ArrayObject* nestedShape(ArrayObject* level) {
  bool references = (vtableSizeWord(level->header.vtable) & vt::kReferenceElements) != 0;
  return references && level->length > 0 ? arrayData<ArrayObject*>(level)[0] : nullptr;
}
}  // namespace

ArrayObject* Heap::newMultiArray(int32_t length, ArrayObject* shape, ClassDescriptor* arrayClass) {
  uint32_t* top = NativeCalls::top();
  NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&shape));
  ArrayObject* outer = newArray(length, arrayClass);
  NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&outer));
  if (length > 0) arrayData<ArrayObject*>(outer)[0] = shape;
  int32_t depth = 0;  // levels below the outer array
  for (ArrayObject* level = shape; level != nullptr; level = nestedShape(level)) depth++;

  if (length > 1 && depth == 1) {
    for (int32_t i = 1; i < length; i++) {
      ArrayObject* fresh = newArray(shape->length, shape->header.vtable->klass);
      arrayData<ArrayObject*>(outer)[i] = fresh;
    }
  } else if (length > 1) {
    ArrayObject* levels = newArray(kLevelWords * (depth + 1), KnownClasses::get(KnownClass::IntArray));
    NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&levels));
    ArrayObject* path = newArray(depth + 1, KnownClasses::get(KnownClass::ObjectArray));
    NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&path));
    int32_t* info = arrayData<int32_t>(levels);
    int32_t k = 0;
    for (ArrayObject* level = outer; level != nullptr; level = nestedShape(level), k++) {
      info[k * kLevelWords + kLevelClass] = static_cast<int32_t>(reinterpret_cast<uint32_t>(level->header.vtable->klass));
      info[k * kLevelWords + kLevelLength] = level->length;
    }
    info[kLevelNext] = 1;  // element 0 of the outer array is the shape
    arrayData<ArrayObject*>(path)[0] = outer;
    // Level d's arrays get their elements from level d + 1; only levels
    // above the last have elements to fill.
    for (int32_t d = 0; d >= 0;) {
      int32_t* here = arrayData<int32_t>(levels) + d * kLevelWords;
      if (here[kLevelNext] == here[kLevelLength]) {
        d--;
        continue;
      }
      const int32_t* below = here + kLevelWords;
      auto* cls = reinterpret_cast<ClassDescriptor*>(static_cast<uint32_t>(below[kLevelClass]));
      ArrayObject* fresh = newArray(below[kLevelLength], cls);
      // The allocation may have moved every array: read them afresh.
      here = arrayData<int32_t>(levels) + d * kLevelWords;
      ArrayObject** ways = arrayData<ArrayObject*>(path);
      arrayData<ArrayObject*>(ways[d])[here[kLevelNext]++] = fresh;
      if (d + 1 < depth) {
        d++;
        ways[d] = fresh;
        here[kLevelWords + kLevelNext] = 0;
      }
    }
  }
  NativeCalls::restoreTop(top);
  return outer;
}

// ---------------------------------------------------------------- pinning, roots

bool Heap::setPinAll(bool on) {
  closeRegion();
  bool was = pinMode_ == -1;
  pinMode_ = on ? -1 : 0;
  return was;
}

void Heap::visitKernelRoots(RootVisitor visit, void* context) {
  visit(&outOfMemory_, context);
  Throw::visitRoots(visit, context);
  Backtrace::visitRoots(visit, context);
  visit(KNI::pendingSlot(), context);
  ClassRegistry::visitRoots([&](ObjectHeader** slot) { visit(slot, context); });
  visitDeepCopyRoots(visit, context);
  Scheduler::visitRoots(visit, context);
  LockTable::visitRoots(visit, context);
  AsyncCalls::visitRoots(visit, context);
  if (runRoots_ != nullptr) runRoots_(visit, context);
}

// ---------------------------------------------------------------- cleanup list

int32_t Heap::cleanupLinkOffset(const ObjectHeader* object) {
  // The link is the last word of the highest class that still has the flag.
  const ClassDescriptor* owner = object->vtable->klass;
  while (owner->superclass != nullptr && (owner->superclass->flags & cls::kCleanup) != 0) {
    owner = owner->superclass;
  }
  return owner->instanceSize - 4;
}

ObjectHeader* Heap::nextCleanup(const ObjectHeader* object) {
  return *reinterpret_cast<ObjectHeader* const*>(reinterpret_cast<const uint8_t*>(object) +
                                                 cleanupLinkOffset(object));
}

void Heap::registerCleanup(ObjectHeader* object) {
  *reinterpret_cast<ObjectHeader**>(reinterpret_cast<uint8_t*>(object) + cleanupLinkOffset(object)) =
      cleanupHead_;
  cleanupHead_ = object;
}

// ---------------------------------------------------------------- truncation

ArrayObject* Heap::truncateArray(ArrayObject* a, int32_t newLength) {
  if (a == nullptr || !isArray(&a->header)) return a;
  VYLO_ASSERT(newLength >= 0 && newLength <= a->length);
  int shift = vtableSizeWord(a->header.vtable) & vt::kShiftMask;
  uint32_t oldBytes = roundUp(array::kHeaderSize + (static_cast<uint32_t>(a->length) << shift));
  uint32_t newBytes = roundUp(array::kHeaderSize + (static_cast<uint32_t>(newLength) << shift));
  if (newBytes < oldBytes) {
    // The tail stays walkable as a dead array of the same class.
    auto* tail = reinterpret_cast<ArrayObject*>(reinterpret_cast<uint8_t*>(a) + newBytes);
    tail->header.vtable = a->header.vtable;
    tail->header.hashAndFlags = 0;
    tail->header.lock = 0;
    tail->length = static_cast<int32_t>((oldBytes - newBytes - array::kHeaderSize) >> shift);
    if (contains(tail)) markAllocated(reinterpret_cast<uint8_t*>(tail));
  }
  a->length = newLength;
  return a;
}

}  // namespace vylo
