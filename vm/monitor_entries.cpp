#include "vm/monitor_entries.h"

#include "vm/throw.h"

namespace vylo {

MonitorEntries::Operation MonitorEntries::enter_ = nullptr;
MonitorEntries::Operation MonitorEntries::exit_ = nullptr;
MonitorEntries::Yield MonitorEntries::yield_ = nullptr;

void MonitorEntries::enter(ObjectHeader* object) {
  if (object == nullptr) Throw::throwKindAt(static_cast<int>(TrapKind::NullPointer));
  if (enter_ != nullptr) enter_(object);
}

void MonitorEntries::exit(ObjectHeader* object) {
  if (object == nullptr) Throw::throwKindAt(static_cast<int>(TrapKind::NullPointer));
  if (exit_ != nullptr) exit_(object);
}

void MonitorEntries::yieldPoint() {
  if (yield_ != nullptr) yield_();
}

}  // namespace vylo

extern "C" void vylo_kernel_monitor_enter(vylo::ObjectHeader* object) { vylo::MonitorEntries::enter(object); }
extern "C" void vylo_kernel_monitor_exit(vylo::ObjectHeader* object) { vylo::MonitorEntries::exit(object); }
extern "C" void vylo_kernel_yield_point() { vylo::MonitorEntries::yieldPoint(); }
