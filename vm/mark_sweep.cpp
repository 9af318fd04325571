#include "vm/mark_sweep.h"

#include "vm/collector_roots.h"
#include "vm/fatal.h"
#include "vm/java_call.h"
#include "vm/kni.h"
#include "vm/known_classes.h"
#include "vm/marker.h"
#include "vm/references.h"
#include "vm/retired_class_storage.h"
#include "vm/type_check.h"
#include "vm/upcalls.h"

namespace vylo {

namespace {

MarkSweepCollector theCollector;

ObjectHeader** cleanupLink(ObjectHeader* object) {
  return reinterpret_cast<ObjectHeader**>(reinterpret_cast<uint8_t*>(object) + Heap::cleanupLinkOffset(object));
}

// Cleanup.finalize of the object's class; an exception it throws is dropped.
void callFinalize(ObjectHeader* object) {
  ClassDescriptor* cleanup = KnownClasses::find(KnownClass::Cleanup);
  InterfaceTable* table = cleanup != nullptr ? TypeCheck::interfaceTable(object, cleanup) : nullptr;
  if (table == nullptr) return;
  callJava(table->methods[0], reinterpret_cast<uint32_t>(object));
}

// Runs the finalize calls of a chain of objects no longer on the cleanup
// list; what they allocate counts as marked, reclaim requests are ignored,
// and the pending exception of the native call that started the collection
// survives.
void finalizeChain(ObjectHeader* chain) {
  ObjectHeader* pending = KNI::pendingException();
  KNI::setPendingException(nullptr);
  Upcall::setInCleanup(true);
  Heap::setMarkNewObjects(true);
  while (chain != nullptr) {
    ObjectHeader* next = *cleanupLink(chain);
    *cleanupLink(chain) = nullptr;
    callFinalize(chain);
    chain = next;
  }
  Heap::setMarkNewObjects(false);
  Upcall::setInCleanup(false);
  KNI::setPendingException(pending);
}

}  // namespace

void MarkSweepCollector::install() {
  // Every object has its bitmap bit (the allocator sets them; this makes
  // sure of it for a heap laid down before the collector came).
  Heap::walk([](uint32_t at, uint32_t, bool isFree) {
    if (!isFree) Heap::markAllocated(reinterpret_cast<void*>(at));
  });
  Heap::registerCollector(&theCollector);
}

void MarkSweepCollector::collect() {
  markRoots();
  References::clearUnmarked();
  finalizeDead();
  RetiredClassStorage::forgetUnmarked();
  sweep();
}

void MarkSweepCollector::markRoots() {
  // The bitmap lies in the heap and nothing refers to it.
  Marker::markFrom(&Heap::bitmapArray()->header);
  CollectorRoots::forEachCandidate(
      [](uint32_t word, void*) {
        if (Heap::isAllocationStart(reinterpret_cast<void*>(word))) Marker::markFrom(reinterpret_cast<ObjectHeader*>(word));
      },
      nullptr);
  CollectorRoots::forEachExactRoot([](ObjectHeader** slot, void*) { Marker::markFrom(*slot); }, nullptr);
}

void MarkSweepCollector::finalizeDead() {
  // Dead objects leave the list first (in list order), so the calls see a
  // consistent list and may add new cleanup objects to it.
  ObjectHeader* dead = nullptr;
  ObjectHeader** deadTail = &dead;
  ObjectHeader* head = Heap::cleanupListHead();
  ObjectHeader** link = &head;
  while (ObjectHeader* object = *link) {
    if (Marker::isMarked(object)) {
      link = cleanupLink(object);
      continue;
    }
    *link = *cleanupLink(object);
    *cleanupLink(object) = nullptr;
    *deadTail = object;
    deadTail = cleanupLink(object);
  }
  Heap::setCleanupListHead(head);
  if (dead != nullptr) finalizeChain(dead);
}

void MarkSweepCollector::cleanup() {
  ObjectHeader* all = Heap::cleanupListHead();
  Heap::setCleanupListHead(nullptr);
  finalizeChain(all);
}

// Visits only what the allocation bitmap marks as object starts: dead
// objects cost a header load and a cleared bit, and the gaps between live
// objects (dead ones and old free blocks alike) become the new free blocks.
void MarkSweepCollector::sweep() {
  HeapChunk* chunk = Heap::firstChunk();
  FreeListBuilder freeList;
  uint32_t inUse = 0;
  const uint32_t start = chunk->start, end = chunk->start + chunk->size;
  ArrayObject* bitmap = Heap::bitmapArray();
  uint32_t* bits = arrayData<uint32_t>(bitmap);
  uint32_t freeFrom = start;  // the end of the last live object
  for (int32_t w = 0; w < bitmap->length; w++) {
    uint32_t pending = bits[w];
    uint32_t kept = pending;
    while (pending != 0) {
      uint32_t b = static_cast<uint32_t>(__builtin_ctz(pending));
      pending &= pending - 1;
      uint32_t at = start + ((static_cast<uint32_t>(w) << 5) + b) * Heap::kGranule;
      auto* object = reinterpret_cast<ObjectHeader*>(at);
      if ((object->hashAndFlags & obj::kMark) == 0) {
        kept &= ~(1u << b);
        continue;
      }
      object->hashAndFlags &= ~obj::kMark;
      uint32_t bytes = Heap::roundUp(objectSize(object));
      // A start inside a live object, or one without a size, would make
      // free blocks overlap objects.
      if (at < freeFrom || bytes == 0 || bytes > end - at) fatalError("sweep: the allocation bitmap disagrees with the heap");
      inUse += bytes;
      freeList.add(freeFrom, at);
      freeFrom = at + bytes;
    }
    bits[w] = kept;
  }
  freeList.add(freeFrom, end);
  freeList.install(inUse);
}

}  // namespace vylo
