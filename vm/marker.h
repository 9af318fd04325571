// Marker: sets the mark bit (0x01) of every heap object reachable from a
// root, in constant C stack whatever the depth of the object graph.
//
// Pointer reversal: while an object's references are followed, the slot
// being followed holds the way back (the parent object, or an array slot's
// address + 1) and the object itself keeps its place: a reference array its
// length word as 2 * length + 1 (odd, so a downward scan stops there), any
// other object a cursor into its reference map in its vtable word. Both are
// restored when the object is done. An object's class descriptor and the
// object in its lock word are marked by a plain recursive call (their
// graphs are shallow). References skip their referent and their list link.
#pragma once

#include "layout/object_layout.h"

namespace vylo {

class Marker {
 public:
  // Marks what `root` reaches when it is an unmarked heap object.
  static void markFrom(ObjectHeader* root);
  static bool isMarked(const ObjectHeader* o) { return (o->hashAndFlags & obj::kMark) != 0; }
};

}  // namespace vylo
