/*
 * Turns each request for class storage into a heap allocation that reports failure as null instead
 * of throwing. Static data, tables and static references are pushed onto the front of the owning
 * class's storage chain, so that class must already have a registry slot. Permanent blocks, class
 * objects and interned strings are returned without being linked to that chain.
 */
#include "vm/heap_class_memory.h"

#include "classes/class_registry.h"
#include "classes/utf8.h"
#include "vm/heap.h"
#include "vm/known_classes.h"
#include "vm/native_call_state.h"
#include "vm/string_intern.h"

namespace vylo {

namespace {

ArrayObject* pinnedArray(int32_t length, KnownClass arrayClass) {
  Heap::pinNextAllocation();
  return Heap::newArrayOrNull(length, arrayClass);
}

// A pinned byte[] of at least `bytes`, kept by cls; its data address.
uint8_t* keptBytes(ClassDescriptor* cls, size_t bytes) {
  // Rounds up to a multiple of four: 5 bytes become (5 + 3) & ~3 = 8.
  ArrayObject* block = pinnedArray(static_cast<int32_t>((bytes + 3) & ~size_t{3}), KnownClass::ByteArray);
  if (block == nullptr || !HeapClassMemory::keep(cls, &block->header)) return nullptr;
  return arrayData<uint8_t>(block);
}

}  // namespace

// The class's storage chain: Object[2] links {previous, object}; a statics
// array links itself through its element 0.
bool HeapClassMemory::keep(ClassDescriptor* cls, ObjectHeader* object) {
  ObjectHeader** slot = ClassRegistry::storageSlot(cls);
  if (slot == nullptr) return false;
  uint32_t* top = NativeCalls::top();
  // Allocating the link can start a collection while object is not yet on the chain, so it is a
  // root until then.
  NativeCalls::pushRoot(&object);
  ArrayObject* link = pinnedArray(2, KnownClass::ObjectArray);
  NativeCalls::restoreTop(top);
  if (link == nullptr) return false;
  slot = ClassRegistry::storageSlot(cls);
  // The old head is saved before the slot is overwritten; otherwise everything kept earlier would
  // drop off the chain.
  arrayData<ObjectHeader*>(link)[0] = *slot;
  arrayData<ObjectHeader*>(link)[1] = object;
  *slot = &link->header;
  return true;
}

void* HeapClassMemory::allocatePermanent(size_t bytes) {
  // A smaller size would wrap around in the unsigned subtraction below. Ten bytes beyond the
  // header give (10 + 3) / 4 = 3 elements.
  if (bytes < array::kHeaderSize) return nullptr;
  return pinnedArray(static_cast<int32_t>((bytes - array::kHeaderSize + 3) / 4), KnownClass::ObjectArray);
}

ClassDescriptor* HeapClassMemory::allocateClass() {
  ClassDescriptor* classClass = KnownClasses::get(KnownClass::Class);
  // The descriptor is laid over the Java object, so the instance must be large enough to hold it.
  if (classClass == nullptr || static_cast<size_t>(classClass->instanceSize) < sizeof(ClassDescriptor)) return nullptr;
  Heap::pinNextAllocation();
  return reinterpret_cast<ClassDescriptor*>(Heap::newObjectOrNull(classClass));
}

ObjectHeader* HeapClassMemory::internString(std::string_view modifiedUtf8) {
  StringObject* s = Utf8::toJavaStringOrNull(modifiedUtf8.data(), static_cast<int32_t>(modifiedUtf8.size()));
  if (s == nullptr) return nullptr;
  uint32_t* top = NativeCalls::top();
  // The new string is rooted across the intern lookup.
  NativeCalls::pushRoot(reinterpret_cast<ObjectHeader**>(&s));
  StringObject* interned = StringIntern::lookupInterned(s, true);
  NativeCalls::restoreTop(top);
  return reinterpret_cast<ObjectHeader*>(interned);
}

uint8_t* HeapClassMemory::allocateStaticData(ClassDescriptor* cls, size_t bytes) { return keptBytes(cls, bytes); }

uint8_t* HeapClassMemory::allocateTables(ClassDescriptor* cls, size_t bytes) { return keptBytes(cls, bytes); }

// Object[count + 1]: element 0 continues the storage chain, the rest are
// the statics, traced exactly as the array's elements.
ObjectHeader** HeapClassMemory::allocateStaticRefs(ClassDescriptor* cls, int count) {
  ObjectHeader** slot = ClassRegistry::storageSlot(cls);
  if (slot == nullptr) return nullptr;
  ArrayObject* refs = pinnedArray(count + 1, KnownClass::ObjectArray);
  if (refs == nullptr) return nullptr;
  slot = ClassRegistry::storageSlot(cls);
  arrayData<ObjectHeader*>(refs)[0] = *slot;
  *slot = &refs->header;
  // Skips the link: count 3 allocates four elements and returns the address of element 1, which
  // stays valid because the array is pinned.
  return arrayData<ObjectHeader*>(refs) + 1;
}

}  // namespace vylo
