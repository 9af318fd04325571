// TypeCheck: the run-time type operations of compiled code.
// They are instanceof, checkcast, the aastore store check and the
// interface-table lookup of invokeinterface. They read the object layout only:
// the vtable word, the ancestor words in front of the vtable, the
// interface-table chain and the class flags.
#pragma once

#include "layout/object_layout.h"

namespace vylo {

class TypeCheck {
 public:
  static bool instanceOf(const ObjectHeader* object, const ClassDescriptor* cls);
  // The object when null or an instance; else throws ClassCastException.
  static ObjectHeader* checkCast(ObjectHeader* object, const ClassDescriptor* cls);
  // aastore: null array, then index, then element type.
  static void arrayStore(ArrayObject* array, int32_t index, ObjectHeader* value);
  // The object's table for the interface, null when it does not implement it.
  static InterfaceTable* interfaceTable(const ObjectHeader* object, const ClassDescriptor* iface);
  // java.lang.Class.isAssignableFrom: the general test.
  static bool isAssignableFrom(const ClassDescriptor* target, const ClassDescriptor* from);
};

}  // namespace vylo
