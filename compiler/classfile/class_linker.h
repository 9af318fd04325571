// ClassLinker: prepares a parsed class (Linker, in classes/, finds classes by name).
// Its steps: checks against its superclass and interfaces, field layout, static
// areas and vtable slot numbering; then the method tables (reference map,
// ancestor words, size word, vtable and interface tables), laid out exactly as
// the ROM image lays them out:
//
//   [pad] -2k map[0..k) anc4 anc3 anc2 anc1 size | class itable slot0 slot1 ... | itables
//                                               V = descriptor->vtable
//
// The map lists the class's own reference fields first, then each
// superclass's, so a reader going down from V-22 meets the topmost first.
#pragma once

#include <vector>

#include "classes/class_info.h"
#include "classes/link_error.h"

namespace vylo {

namespace ClassLinker {
// Needs the superclass and interfaces set and prepared.
LinkStatus prepare(ClassDescriptor* cls);
// Writes the tables when the class gets them (an array class, or a class
// with a non-private constructor that is neither abstract nor an interface;
// in ROM mode every concrete class); idempotent.
LinkStatus buildMethodTables(ClassDescriptor* cls);
bool getsMethodTables(const ClassDescriptor* cls);

// What fills the slots: the method of each vtable slot of a class, and of
// each slot of an interface's table for an implementing class (null: the
// error trap). The ROM builder names these in the image.
std::vector<const MethodInfo*> vtableMethods(ClassDescriptor* cls);
std::vector<const MethodInfo*> interfaceMethods(ClassDescriptor* cls, ClassDescriptor* iface);
// The interfaces that get a table in cls's vtable, in table order.
std::vector<ClassDescriptor*> tableInterfaces(ClassDescriptor* cls);
}  // namespace ClassLinker

}  // namespace vylo
