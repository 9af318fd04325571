// Heap.deepCopy: copies an object graph for another application context.
//
// Depth first over an explicit work list (no recursion): each pending item
// is a copied object and the index of its next reference slot still holding
// a source reference. The copies themselves hold the source references
// until they are replaced, so the collectors see everything through the
// pending objects. Shared sub-objects are copied once per reference; a
// cycle or a graph beyond the bounds fails with an OutOfMemoryError.
#include <cstring>

#include "vm/heap.h"
#include "vm/java_string.h"
#include "vm/native_call_state.h"
#include "vm/throw.h"

namespace vylo {

namespace {

constexpr int kMaxDepth = 512;       // pending objects (nesting depth)
constexpr int kMaxCopies = 1 << 16;  // objects in one copy

struct Pending {
  ObjectHeader* copy;
  int32_t nextSlot;
};
// Not re-entrant: only the VM thread copies, and a copy never starts
// another. The collectors reach the entries through Heap::visitKernelRoots.
Pending pending[kMaxDepth];
int pendingCount = 0;

bool isShared(const ObjectHeader* o) {
  if (o == nullptr || isRomObject(o)) return true;
  ClassDescriptor* isolate = KnownClasses::find(KnownClass::Isolate);
  return isolate != nullptr && o->vtable->klass == isolate;
}

// The address of reference slot i of an object, null past the last.
ObjectHeader** referenceSlot(ObjectHeader* o, int32_t i) {
  uint32_t word = vtableSizeWord(o->vtable);
  if ((word & vt::kArrayClass) != 0) {
    auto* a = reinterpret_cast<ArrayObject*>(o);
    if ((word & vt::kReferenceElements) == 0 || i >= a->length) return nullptr;
    return &arrayData<ObjectHeader*>(a)[i];
  }
  const int16_t* entry = referenceMapStart(o->vtable) - i;
  for (int k = 0; k <= i; k++) {
    if (referenceMapStart(o->vtable)[-k] == -2 * k) return nullptr;
  }
  return reinterpret_cast<ObjectHeader**>(reinterpret_cast<uint8_t*>(o) + vt::mappedOffset(*entry));
}

// A copy of one object whose reference slots still hold the sources; null
// when the heap is full.
ObjectHeader* shallowCopy(ObjectHeader* source) {
  ClassDescriptor* stringClass = KnownClasses::find(KnownClass::String);
  uint32_t* top = NativeCalls::top();
  NativeCalls::pushRoot(&source);
  ObjectHeader* copy;
  if (source->vtable->klass == stringClass) {
    auto* s = reinterpret_cast<StringObject*>(source);
    StringObject* fresh = JavaString::ofLengthOrNull(s->count);
    if (fresh != nullptr) std::memcpy(JavaString::mutableChars(fresh), stringChars(s), 2u * s->count);
    copy = reinterpret_cast<ObjectHeader*>(fresh);
  } else if (Heap::isArray(source)) {
    auto* a = reinterpret_cast<ArrayObject*>(source);
    ArrayObject* fresh = Heap::newArrayOrNull(a->length, a->header.vtable->klass);
    if (fresh != nullptr) {
      std::memcpy(arrayData<uint8_t>(fresh), arrayData<uint8_t>(a), objectSize(source) - array::kHeaderSize);
    }
    copy = fresh != nullptr ? &fresh->header : nullptr;
  } else {
    copy = Heap::newObjectOrNull(source->vtable->klass);
    if (copy != nullptr) {
      std::memcpy(reinterpret_cast<uint8_t*>(copy) + obj::kFirstField,
                  reinterpret_cast<uint8_t*>(source) + obj::kFirstField, objectSize(source) - obj::kFirstField);
    }
  }
  NativeCalls::restoreTop(top);
  return copy;
}

[[noreturn]] void fail(ObjectHeader* error, uint32_t* top) {
  while (pendingCount > 0) pending[--pendingCount].copy = nullptr;
  NativeCalls::restoreTop(top);
  if (error == nullptr) Throw::raise(KnownClass::OutOfMemoryError);
  Throw::athrow(error);
}

}  // namespace

void Heap::visitDeepCopyRoots(RootVisitor visit, void* context) {
  for (int i = 0; i < pendingCount; i++) visit(&pending[i].copy, context);
}

ObjectHeader* Heap::deepCopy(ObjectHeader* object) {
  if (isShared(object)) return object;
  uint32_t* top = NativeCalls::top();
  ObjectHeader* result = shallowCopy(object);
  if (result == nullptr) fail(outOfMemory_, top);
  NativeCalls::pushRoot(&result);
  int& depth = pendingCount;
  int copies = 1;
  pending[depth++] = {result, 0};
  while (depth > 0) {
    Pending& item = pending[depth - 1];
    ObjectHeader** slot = referenceSlot(item.copy, item.nextSlot);
    if (slot == nullptr) {
      pending[--depth].copy = nullptr;
      continue;
    }
    item.nextSlot++;
    if (isShared(*slot)) continue;
    // Too deep or too many: a cycle, or a graph no message should carry.
    if (depth == kMaxDepth || copies == kMaxCopies) fail(nullptr, top);
    ObjectHeader* copy = shallowCopy(*slot);
    if (copy == nullptr) fail(outOfMemory_, top);
    // The slot may have moved with its object during the allocation.
    *referenceSlot(item.copy, item.nextSlot - 1) = copy;
    copies++;
    pending[depth++] = {copy, 0};
  }
  NativeCalls::restoreTop(top);
  return result;
}

}  // namespace vylo
