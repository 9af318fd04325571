// References: the kernel's list of java.lang.ref.Reference objects.
// Every reference links itself in at construction (through its `link`
// field). Its two fields are the first two of its class's reference map
// (in either order), which the marker skips. The list is no
// root: the mark-sweep collector drops the references that died and clears
// those whose referent died; the compactor updates the head with the rest of
// the kernel's variables.
#pragma once

#include "layout/object_layout.h"

namespace vylo {

class References {
 public:
  static void enlist(ObjectHeader* reference);
  static ObjectHeader* head() { return head_; }
  static ObjectHeader** headSlot() { return &head_; }
  static ObjectHeader** referentSlot(ObjectHeader* reference);
  static ObjectHeader** linkSlot(ObjectHeader* reference);
  // Whether objects of the class are references.
  static bool isReferenceClass(const ClassDescriptor* cls);
  // After marking: unlinks dead references and those with a null referent,
  // clears and unlinks those whose referent is unmarked.
  static void clearUnmarked();
  static void reset() { head_ = nullptr; }

 private:
  static ObjectHeader* head_;
};

}  // namespace vylo
