#include "vm/marker.h"

#include "vm/heap.h"
#include "vm/references.h"
#include "vm/retired_class_storage.h"

namespace vylo {

namespace {

// Map entries a reference's scan starts after: the referent and the link,
// the topmost class's fields, which a downward reader meets first.
constexpr int kReferenceSkippedEntries = 2;

bool unmarkedHeapObject(const ObjectHeader* o) {
  return o != nullptr && Heap::contains(o) && !Marker::isMarked(o);
}

uint32_t& word0(ObjectHeader* o) { return *reinterpret_cast<uint32_t*>(o); }

// The vtable of an object whose cursor reached its map's terminator.
VTable* vtableAtTerminator(const int16_t* terminator) {
  auto address = reinterpret_cast<uint32_t>(terminator) - vt::kReferenceMap - *terminator;
  return reinterpret_cast<VTable*>(address);
}

ObjectHeader** fieldAt(ObjectHeader* o, const int16_t* entry) {
  return reinterpret_cast<ObjectHeader**>(reinterpret_cast<uint8_t*>(o) + vt::mappedOffset(*entry));
}

// Sets the mark and marks class and lock-word object; answers where the
// object's own scan starts: kArrayScan with `slot` one past its last
// element, kObjectScan with `entry` at its first followed map entry, or
// kNoScan.
enum Scan { kNoScan, kArrayScan, kObjectScan };

Scan visit(ObjectHeader* o, uint32_t*& slot, const int16_t*& entry) {
  o->hashAndFlags |= obj::kMark;
  if (Heap::isFreeBlock(o)) return kNoScan;
  ClassDescriptor* cls = o->vtable->klass;
  if (unmarkedHeapObject(&cls->header)) Marker::markFrom(&cls->header);
  auto* locked = reinterpret_cast<ObjectHeader*>(o->lock);
  if (!isLockTableIndex(o->lock) && unmarkedHeapObject(locked)) Marker::markFrom(locked);
  if (RetiredClassStorage::any()) {
    ObjectHeader* storage = RetiredClassStorage::of(o);
    if (unmarkedHeapObject(storage)) Marker::markFrom(storage);
  }

  uint32_t size = vtableSizeWord(o->vtable);
  if ((size & vt::kArrayClass) != 0) {
    auto* a = reinterpret_cast<ArrayObject*>(o);
    if ((size & vt::kReferenceElements) == 0 || a->length == 0) return kNoScan;
    slot = arrayData<uint32_t>(a) + a->length;
    a->length = 2 * a->length + 1;
    return kArrayScan;
  }
  entry = referenceMapStart(o->vtable);
  if (References::isReferenceClass(cls)) entry -= kReferenceSkippedEntries;
  return kObjectScan;
}

}  // namespace

void Marker::markFrom(ObjectHeader* root) {
  if (!unmarkedHeapObject(root)) return;
  uint32_t back = 0;  // 0 ends the marking
  ObjectHeader* object = root;
  uint32_t* slot = nullptr;
  const int16_t* entry = nullptr;
  Scan scan = visit(object, slot, entry);
  for (;;) {
    // Follow the next unmarked reference of `object`, if any.
    if (scan == kArrayScan) {
      uint32_t value = *--slot;
      if ((value & 1) != 0) {
        // The odd length word: this array is done.
        auto* a = reinterpret_cast<ArrayObject*>(reinterpret_cast<uint8_t*>(slot) - array::kLength);
        a->length = static_cast<int32_t>(value >> 1);
        object = &a->header;
        scan = kNoScan;
        continue;
      }
      auto* child = reinterpret_cast<ObjectHeader*>(value);
      if (!unmarkedHeapObject(child)) continue;
      *slot = back;
      back = reinterpret_cast<uint32_t>(slot) + 1;
      object = child;
      scan = visit(object, slot, entry);
      continue;
    }
    if (scan == kObjectScan) {
      if (*entry <= 0) {
        word0(object) = reinterpret_cast<uint32_t>(vtableAtTerminator(entry));
        scan = kNoScan;
        continue;
      }
      ObjectHeader** field = fieldAt(object, entry);
      ObjectHeader* child = *field;
      if (!unmarkedHeapObject(child)) {
        entry--;
        continue;
      }
      // The vtable word holds the cursor until the child is done.
      word0(object) = reinterpret_cast<uint32_t>(entry);
      *field = reinterpret_cast<ObjectHeader*>(back);
      back = reinterpret_cast<uint32_t>(object);
      object = child;
      scan = visit(object, slot, entry);
      continue;
    }
    // `object` is done: go back to whoever reached it.
    if (back == 0) return;
    if ((back & 1) != 0) {
      slot = reinterpret_cast<uint32_t*>(back - 1);
      back = *slot;
      *slot = reinterpret_cast<uint32_t>(object);
      scan = kArrayScan;  // continues with the slot below
      continue;
    }
    auto* parent = reinterpret_cast<ObjectHeader*>(back);
    entry = reinterpret_cast<const int16_t*>(word0(parent));
    ObjectHeader** field = fieldAt(parent, entry);
    back = reinterpret_cast<uint32_t>(*field);
    *field = object;
    object = parent;
    entry--;
    scan = kObjectScan;
  }
}

}  // namespace vylo
