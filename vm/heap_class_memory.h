// HeapClassMemory: where classes defined while the system runs keep what
// compiled code and Java read. Descriptors are pinned java.lang.Class objects,
// names pinned Strings of the run-time intern table, statics and method
// tables pinned arrays chained from the class's registry entry, so the
// collectors see them through the registry and nothing they hold moves.
#pragma once

#include "classes/class_space.h"

namespace vylo {

class HeapClassMemory : public ClassMemory {
 public:
  // A pinned Object[] whose block is `bytes` long (array-shaped uses only).
  void* allocatePermanent(size_t bytes) override;
  ClassDescriptor* allocateClass() override;
  ObjectHeader* internString(std::string_view modifiedUtf8) override;
  uint8_t* allocateStaticData(ClassDescriptor* cls, size_t bytes) override;
  ObjectHeader** allocateStaticRefs(ClassDescriptor* cls, int count) override;
  uint8_t* allocateTables(ClassDescriptor* cls, size_t bytes) override;

  // Keeps object alive as long as cls stays registered; false without room.
  static bool keep(ClassDescriptor* cls, ObjectHeader* object);
};

}  // namespace vylo
