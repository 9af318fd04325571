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

void MarkSweepCollector::sweep() {
  HeapChunk* chunk = Heap::firstChunk();
  FreeListBuilder freeList;
  uint32_t inUse = 0;
  uint32_t runStart = 0;  // start of the free run being gathered, 0 when none
  auto closeRun = [&](uint32_t end) {
    if (runStart != 0) freeList.add(runStart, end);
    runStart = 0;
  };
  uint32_t end = chunk->start + chunk->size;
  for (uint32_t at = chunk->start; at < end;) {
    auto* object = reinterpret_cast<ObjectHeader*>(at);
    bool isFree = Heap::isFreeBlock(object);
    uint32_t bytes = isFree ? reinterpret_cast<FreeBlock*>(at)->size : Heap::roundUp(objectSize(object));
    // A block of no size would hold the walk here for ever.
    if (bytes == 0) fatalError("sweep: a heap block has no size");
    if (!isFree && Marker::isMarked(object)) {
      object->hashAndFlags &= ~obj::kMark;
      inUse += bytes;
      closeRun(at);
    } else {
      if (!isFree) Heap::clearAllocated(object);
      if (runStart == 0) runStart = at;
    }
    at += bytes;
  }
  closeRun(end);
  freeList.install(inUse);
}

}  // namespace vylo
