// RetiredClassStorage: the statics and tables of loaded classes the registry
// has forgotten (the reset between runs), kept while their class objects live.
//
// An object can outlive the reset that forgot its class (a stale word on a
// stack is enough); it keeps its class object marked, and its vtable lies in
// the class's table storage, which nothing else reaches any more. The marker
// marks a retired class's storage with the class object, and the collection
// forgets the classes that died before it sweeps.
#pragma once

#include <unordered_map>

#include "layout/object_layout.h"

namespace vylo {

class RetiredClassStorage {
 public:
  static void keep(ClassDescriptor* cls, ObjectHeader* storage);
  // Read for every object the marker visits, so it must stay cheap.
  static bool any() { return count_ != 0; }
  // The storage a retired class object keeps, null for any other object.
  static ObjectHeader* of(const ObjectHeader* object);
  // After marking: drops the entries of unmarked class objects.
  static void forgetUnmarked();

 private:
  static std::unordered_map<const ObjectHeader*, ObjectHeader*>& byClass();
  static inline size_t count_ = 0;  // entries of byClass()
};

}  // namespace vylo
