#include "vm/references.h"

#include "generated/java_layout.h"
#include "vm/heap.h"
#include "vm/known_classes.h"

namespace vylo {

ObjectHeader* References::head_ = nullptr;

namespace {
ObjectHeader** fieldSlot(ObjectHeader* reference, int offset) {
  return reinterpret_cast<ObjectHeader**>(reinterpret_cast<uint8_t*>(reference) + offset);
}
// Objects outside the heap (the ROM's) never die.
bool marked(const ObjectHeader* o) { return !Heap::contains(o) || (o->hashAndFlags & obj::kMark) != 0; }
}  // namespace

ObjectHeader** References::referentSlot(ObjectHeader* reference) {
  return fieldSlot(reference, layout::Reference::referent);
}
ObjectHeader** References::linkSlot(ObjectHeader* reference) { return fieldSlot(reference, layout::Reference::link); }

bool References::isReferenceClass(const ClassDescriptor* cls) {
  const ClassDescriptor* reference = KnownClasses::find(KnownClass::Reference);
  if (reference == nullptr || cls->depth < 1 || cls->vtable == nullptr) return false;
  return cls == reference || vtableAncestor(cls->vtable, 1) == reference;
}

void References::enlist(ObjectHeader* reference) {
  *linkSlot(reference) = head_;
  head_ = reference;
}

void References::clearUnmarked() {
  ObjectHeader** link = &head_;
  while (ObjectHeader* reference = *link) {
    ObjectHeader** referent = referentSlot(reference);
    ObjectHeader** next = linkSlot(reference);
    if (marked(reference) && *referent != nullptr && marked(*referent)) {
      link = next;
      continue;
    }
    // Dropped: a live reference keeps no link into what the sweep frees.
    *link = *next;
    if (marked(reference)) {
      *referent = nullptr;
      *next = nullptr;
    }
  }
}

}  // namespace vylo
