// StringIntern: the two intern tables of java.lang.String.
// The ROM string table (1024 buckets, root slot 8) holds the image's
// constants, chained through StringObject::next when the image is built. The
// run-time table (64 buckets, never grows) holds what was interned while the
// system runs. Both the run-time table and every String entered in it are
// pinned: Utf8::findInterned keeps the bucket array's address, and a chain
// links Strings by address.
#pragma once

#include <cstdint>

#include "vm/heap.h"
#include "layout/object_layout.h"

namespace vylo {

class StringIntern {
 public:
  static constexpr int32_t kRuntimeBuckets = 64;

  // A fresh, empty run-time table, handed to Utf8::findInterned. Runs at VM
  // start and at every reset of the class definer, which drops what was
  // interned since. False when the heap has no room (the old table stays).
  static bool initInternTable();

  // The interned String equal to s: s itself when it is interned already,
  // else the ROM table's, else the run-time table's. When none and add is
  // set, a new entry: s itself when it lies in the ROM or is pinned, else a
  // pinned copy sharing s's char array. Null when none and add is clear, or
  // when the copy finds no room.
  static StringObject* lookupInterned(StringObject* s, bool add);

  // Forgets the run-time table (shutdown, before the heap goes).
  static void clear();

  static ArrayObject* runtimeTable() { return runtime_; }
  static void visitRoots(Heap::RootVisitor visit, void* context);

 private:
  static ArrayObject* runtime_;
};

}  // namespace vylo
