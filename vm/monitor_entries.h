// The monitorenter/monitorexit and yield-point entries of compiled code.
// The monitors and the scheduler plug their operations in here; until they
// do, entering and leaving a monitor only checks for null (one thread) and a
// yield point does nothing.
#pragma once

#include "layout/object_layout.h"

namespace vylo {

class MonitorEntries {
 public:
  using Operation = void (*)(ObjectHeader* object);
  using Yield = void (*)();
  static void install(Operation enter, Operation exit) {
    enter_ = enter;
    exit_ = exit;
  }
  static void installYield(Yield yield) { yield_ = yield; }

  static void enter(ObjectHeader* object);
  static void exit(ObjectHeader* object);
  static void yieldPoint();

 private:
  static Operation enter_;
  static Operation exit_;
  static Yield yield_;
};

}  // namespace vylo
